/*
 * RemoveTree deletes a folder depth-first, removing its files and subfolders before the folder
 * itself. TestTree names its root after the test and the process id, clears any leftover tree
 * there, creates the root, and removes it again in its destructor. Folder and File build their
 * paths through operator/, so a parent folder must be made before anything inside it.
 */
#pragma once
// A fresh folder under the test work folder for one test, removed with
// everything in it when the test ends.

#include <windows.h>

#include <string>

namespace qvl::wintest {

inline void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = folder + "\\" + name;
            // Resetting attributes first lets read-only files and hidden folders be deleted.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

class TestTree {
  public:
    explicit TestTree(const std::string& name)
        : root_(QVL_WORK_DIR "\\" + name + "-" + std::to_string(GetCurrentProcessId())) {
        // Clears a tree an earlier run left behind.
        RemoveTree(root_);
        CreateDirectoryA(root_.c_str(), nullptr);
    }
    ~TestTree() { RemoveTree(root_); }
    // Copies are forbidden so two objects never remove the same tree.
    TestTree(const TestTree&) = delete;
    TestTree& operator=(const TestTree&) = delete;

    const std::string& Root() const { return root_; }
    std::string operator/(const std::string& relative) const { return root_ + "\\" + relative; }

    void Folder(const std::string& relative) const {
        CreateDirectoryA((*this / relative).c_str(), nullptr);
    }
    void File(const std::string& relative, const std::string& content = "x") const {
        // CREATE_ALWAYS truncates an existing file, so File also replaces earlier content.
        HANDLE file = CreateFileA((*this / relative).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(file);
    }

  private:
    std::string root_;
};

} // namespace qvl::wintest
