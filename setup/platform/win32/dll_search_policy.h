#pragma once
// Where this process looks for a DLL that it, or a system DLL on its behalf, loads by name.
// Windows looks in the program's own folder first for every name that is not a KnownDLL; setup
// usually starts from a Downloads folder, next to files that nobody checked. Both functions run
// before the C runtime has started (setup/platform/win32/program_entry.cpp): system calls only.

namespace qvl::win32 {

// Limits the search to the system folder (SetDefaultDllDirectories, where the system has it;
// else at least the current folder leaves the search, through SetDllDirectoryW).
void LimitDllSearchToSystemFolder();

// Loads from the system folder the DLLs that the system's own DLLs load by name for a program
// with windows (themes, desktop composition, sounds, version resources, ...). A later load by
// that name then finds the copy already loaded. Without it, systems that lack
// SetDefaultDllDirectories, and loaders that leave it out of the system DLLs' own delayed
// loads, would take a copy from the program's folder.
void LoadImplicitSystemLibrariesFirst();

} // namespace qvl::win32
