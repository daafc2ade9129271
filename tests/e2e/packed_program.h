#pragma once
// Packages shipped as one program: this build's launcher with the package appended by
// qvltool pack, as a publisher makes them.

#include <windows.h>

#include <string>
#include <vector>

namespace qvl::test {

// A package folder made from examples/hello-tool, with this build's setup.exe beside its files.
std::string CopyOfExamplePackage(const std::string& name);

// Packs the folder into the program at `output`; empty text when qvltool packed it, else what
// it said.
std::string Pack(const std::string& packageFolder, const std::string& output);

// The folders in the user's temporary folder whose names start with the prefix.
std::vector<std::string> TempFoldersStartingWith(const std::string& prefix);

// Any process's visible top-level window of the class (empty: any) and title (empty: any),
// or nullptr on time-out. Setup runs as the launcher's child, so its windows are not the
// started program's own.
HWND WaitForAnyWindow(const std::string& className, const std::string& title, DWORD timeoutMs);

// Every visible top-level window with its texts, for a failure's message.
std::string VisibleWindowsText();

// The id of the process that started the given one; 0 when unknown.
DWORD ParentProcessOf(DWORD processId);

} // namespace qvl::test
