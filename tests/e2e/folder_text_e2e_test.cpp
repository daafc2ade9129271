// An installation folder that cannot be one (a relative path, a drive root, a device name) is
// refused under /QUIET before anything is made: exit code 1603, a return line that names the
// problem and the folder, and no folder, log or product file anywhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

constexpr DWORD kNotInstalled = 1603;
constexpr const char* kProduct = "Folder Text";

// The names directly in a folder, sorted: a whole tree would be too much for a drive's root.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// Everything a refused run could leave something in: the package folder (setup's current
// folder, where a relative folder would go and where the log goes first), the temporary
// folder (the log of a failed run) and the drive's root.
struct Places {
    Tree package, temp;
    std::vector<std::string> root;

    explicit Places(const std::string& packageFolder) {
        AddTree(packageFolder, package);
        AddTree(TempFolder(), temp);
        root = NamesIn("C:");
    }
};

struct RefusedFolder {
    std::string dir;       // as /DIR= gives it
    std::string complaint; // the problem, as the return line words it
    std::string neverMade; // a folder the run would have made first, or empty
};

TEST(FolderText, QuietRunRefusesFoldersThatCannotBeOneAndMakesNothing) {
    const std::string package = MakePackage("folder-text", std::nullopt);
    CreateDirectoryA((package + "\\product").c_str(), nullptr);
    WriteTextFile(package + "\\product\\tool.txt", "tool\r\n");
    WriteTextFile(package + "\\QVLset.dat",
                  std::string("<PROGRAMINFO>\r\nNAME:") + kProduct +
                      "\r\nVERSION:1.0\r\nTYPE:APPLICATION\r\n</PROGRAMINFO>\r\n"
                      "<INSTALL>\r\nproduct\\tool.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n");
    const std::string unmade = WorkFolder() + "\\Folder Text " + std::to_string(GetTickCount64());
    const std::vector<RefusedFolder> cases = {
        {"MyApp",
         "is not a full path: it must begin with a drive letter and a backslash (C:\\) or name a "
         "network share (\\\\server\\share\\)",
         package + "\\MyApp"},
        {"C:\\", "is the root of a drive or of a network share, not a folder on it", ""},
        {unmade + "\\nul\\App", "holds the name \"nul\", which Windows keeps for a device", unmade},
    };
    for (const RefusedFolder& c : cases) {
        SCOPED_TRACE(c.dir);
        // Each case on its own: a product installed before is refused for that alone.
        ForgetArpEntry(std::string(kProduct) + " 1.0");
        RemoveFile(ReturnErrorFile());
        const Places before(package);
        {
            SetupRun run(package, "\"" + package + "\\QVLset.dat\" /QUIET \"/DIR=" + c.dir + "\"");
            ASSERT_TRUE(run.Started());
            EXPECT_EQ(run.WaitForExit(60s), kNotInstalled);
        }
        EXPECT_EQ(ReadTextFile(ReturnErrorFile()).value_or("(no return file)"),
                  "The installation folder " + c.complaint + ". Folder location is: " + c.dir +
                      "\r\n");
        RemoveFile(ReturnErrorFile());
        const Places after(package);
        EXPECT_EQ(Changes(before.package, after.package), std::vector<std::string>{});
        EXPECT_EQ(Changes(before.temp, after.temp), std::vector<std::string>{});
        EXPECT_EQ(after.root, before.root);
        if (!c.neverMade.empty()) {
            EXPECT_FALSE(FileExists(c.neverMade));
        }
        EXPECT_FALSE(ArpEntryExists(std::string(kProduct) + " 1.0"));
    }
}

} // namespace
} // namespace qvl::test
