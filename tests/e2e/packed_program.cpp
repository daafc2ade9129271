/*
 * Helpers for the packed-program tests. Two of them poll or walk top-level windows through
 * EnumWindows callbacks that get their state through LPARAM: a Search record for matching, a
 * string for describing. The rest build a package folder from the example product, run qvltool
 * pack through cmd.exe with its output caught in a file, list temporary folders by prefix, and
 * find a process's parent from a Toolhelp snapshot.
 */
#include "packed_program.h"

#include <tlhelp32.h>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"

namespace qvl::test {

namespace {

// The criteria and result of one EnumWindows pass; an empty className or title matches any, and
// found stays nullptr when no window matches.
struct Search {
    std::string className;
    std::string title;
    HWND found = nullptr;
};

// Returning FALSE stops the enumeration at the first visible match; TRUE moves on, so hidden
// windows and mismatches are passed over.
BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (!IsWindowVisible(window)) return TRUE;
    if (!search->className.empty() && ClassOf(window) != search->className) return TRUE;
    if (!search->title.empty() && WindowText(window) != search->title) return TRUE;
    search->found = window;
    return FALSE;
}

// Appends one entry such as [Notice1 "Notice": "OK"], leaving out empty child texts; it always
// returns TRUE, so every visible window is described.
BOOL CALLBACK DescribeWindow(HWND window, LPARAM param) {
    if (!IsWindowVisible(window)) return TRUE;
    auto* text = reinterpret_cast<std::string*>(param);
    *text += "[" + ClassOf(window) + " \"" + WindowText(window) + "\":";
    for (const std::string& child : ChildTexts(window))
        if (!child.empty()) *text += " \"" + child + "\"";
    *text += "] ";
    return TRUE;
}

} // namespace

std::string VisibleWindowsText() {
    std::string text;
    EnumWindows(DescribeWindow, reinterpret_cast<LPARAM>(&text));
    return text;
}

std::string CopyOfExamplePackage(const std::string& name) {
    const std::string folder = MakePackage(name, std::nullopt);
    const std::string example = std::string(QVL_SOURCE_DIR) + "\\examples\\hello-tool";
    for (const char* file : {"QVLset.dat", "README.txt", "hello.cmd", "hello.ini"})
        CopyFileA((example + "\\" + file).c_str(), (folder + "\\" + file).c_str(), FALSE);
    CopyFileA(SetupExePath().c_str(), (folder + "\\setup.exe").c_str(), FALSE);
    return folder;
}

std::string Pack(const std::string& packageFolder, const std::string& output) {
    // Catches the tool's standard output and error beside the output file; it is removed once
    // read.
    const std::string said = output + ".said.txt";
    // Through the command interpreter, for its output in a file.
    const std::string command = "cmd.exe /c \"\"" + BinFile("qvltool.exe") + "\" pack \"" +
                                packageFolder + "\" \"" + output + "\" > \"" + said + "\" 2>&1\"";
    // The whole command sits in one more pair of quotes because cmd /c strips the first and last
    // quote of a line that starts with one, which would otherwise break the quoted tool path.
    const std::optional<DWORD> exitCode = RunAndWait(command);
    const std::string text = ReadTextFile(said).value_or("");
    RemoveFile(said);
    // Success needs both exit code 0 and the output file on disk; a missing exit code (nullopt)
    // compares unequal to 0u.
    if (exitCode == 0u && FileExists(output)) return {};
    return "qvltool pack ended with " + (exitCode ? std::to_string(*exitCode) : "no exit code") +
           ": " + text;
}

std::vector<std::string> TempFoldersStartingWith(const std::string& prefix) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    // The pattern also matches plain files, so only directories are kept; the result holds bare
    // names, not full paths.
    HANDLE find = FindFirstFileA((TempFolder() + "\\" + prefix + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

HWND WaitForAnyWindow(const std::string& className, const std::string& title, DWORD timeoutMs) {
    // The do-while searches at least once, even with a zero time-out, then polls every 100 ms.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    do {
        // A fresh Search each round, so a window found earlier cannot carry over.
        Search search{className, title};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(100);
    } while (GetTickCount64() < deadline);
    return nullptr;
}

// Walks a snapshot of all processes; 0 when the snapshot fails or the id is not in it.
DWORD ParentProcessOf(DWORD processId) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry{};
    // Process32First needs dwSize set to the structure's size before it is called.
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    // There is no early exit, so the whole snapshot is walked; each process id appears once in it.
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID == processId) parent = entry.th32ParentProcessID;
    CloseHandle(snapshot);
    return parent;
}

} // namespace qvl::test
