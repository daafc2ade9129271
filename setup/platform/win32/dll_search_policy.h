#pragma once
// Where this process looks for a DLL that it, or a system DLL on its behalf, loads by name.
// Windows looks in the program's own folder first for every name that is not a KnownDLL; setup
// usually starts from a Downloads folder, next to files that nobody checked. The functions run
// before the C runtime has started (setup/platform/win32/program_entry.cpp): system calls only.

namespace qvl::win32 {

// Limits the search to the system folder (SetDefaultDllDirectories, where the system has it;
// else at least the current folder leaves the search, through SetDllDirectoryW). True when the
// search is limited to the system folder.
bool LimitDllSearchToSystemFolder();

// Loads from the system folder the DLLs that the system's own DLLs load by name for any
// program (version resources, cryptography, profiles). A later load by that name then finds
// the copy already loaded. Without it, systems that lack SetDefaultDllDirectories, and loaders
// that leave it out of the system DLLs' own delayed loads, would take a copy from the
// program's folder.
void LoadImplicitSystemLibrariesFirst();

// The same for the DLLs that windows bring in: themes, desktop composition, sounds and
// drawing. Loading them sets up the display and sound sides of the process (under Wine the
// theme DLL starts the desktop process, a third of a second, and the sound DLL its codecs),
// which a run without windows never needs. Loads once; the places that open a window call it
// first.
void LoadWindowSystemLibraries();

// True when the command line asks for a run without windows: "/QUIET" anywhere, in any case,
// as setup and the uninstaller read their switches.
bool CommandLineAsksForNoWindows(const wchar_t* commandLine);

} // namespace qvl::win32
