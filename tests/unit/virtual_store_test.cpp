// An upgrade takes the user's VirtualStore copy of an old data file.

#include <gtest/gtest.h>

#include "fakes/fake_shell_folders.h"
#include "fakes/memory_file_system.h"
#include "setup/steps/virtual_store.h"

namespace qvl {
namespace {

const std::string kLocal = "C:\\Users\\me\\AppData\\Local";
// This is the store root that a stored copy's path is built from, and the " (x86)" store below
// sits next to it.
const std::string kStore = kLocal + "\\VirtualStore\\Program Files";

class VirtualStoreTest : public ::testing::Test {
  protected:
    VirtualStoreTest() {
        // Registers kLocal under folder id 0x1C, and the store is found from that folder; removing
        // the id later leaves the finder with no store.
        shell.Set(0x1C, kLocal);
        // The installed file exists, along with stored copies of user.dat and notes.txt, but there
        // is no other.dat and no logs folder.
        files.AddFile("C:\\Program Files\\App\\data\\user.dat");
        files.AddFile(kStore + "\\App\\data\\user.dat");
        files.AddFile(kStore + "\\App\\data\\notes.txt");
    }
    // A new substitution is built on every call, so files and folders added or removed partway
    // through a test are seen.
    std::string Substitute(const std::string& source, VirtualStoreInputs inputs) {
        return VirtualStoreSubstitution(files, shell, inputs).SubstituteVirtualStoreSource(source);
    }

    fakes::MemoryFileSystem files;
    fakes::FakeShellFolders shell;
    // The baseline is a machine with Windows major version 6 that has not opted out, whose
    // previous folder lies under Program Files.
    VirtualStoreInputs vista{6, false, "C:\\Program Files\\App", "C:\\Program Files"};
};

TEST_F(VirtualStoreTest, Substitution) {
    // Each variant changes one input of vista, so each case shows a single reason for returning
    // the source unchanged.
    VirtualStoreInputs xp = vista;
    xp.windowsMajorVersion = 5;
    VirtualStoreInputs optedOut = vista;
    optedOut.noVirtualStoreProcess = true;
    VirtualStoreInputs outsideProgramFiles = vista;
    outsideProgramFiles.previousFolder = "D:\\App";
    struct Case {
        const char* label;
        std::string source;
        VirtualStoreInputs inputs;
        std::string result;
    } cases[] = {
        {"stored copy", "C:\\Program Files\\App\\data\\user.dat", vista,
         kStore + "\\App\\data\\user.dat"},
        {"case of the source", "c:\\program files\\app\\data\\user.dat", vista,
         kStore + "\\App\\data\\user.dat"},
        {"no stored copy", "C:\\Program Files\\App\\data\\other.dat", vista,
         "C:\\Program Files\\App\\data\\other.dat"},
        {"pattern", "C:\\Program Files\\App\\data\\*.txt", vista, kStore + "\\App\\data\\*.txt"},
        {"pattern, no folder", "C:\\Program Files\\App\\logs\\*.log", vista,
         "C:\\Program Files\\App\\logs\\*.log"},
        {"Windows XP", "C:\\Program Files\\App\\data\\user.dat", xp,
         "C:\\Program Files\\App\\data\\user.dat"},
        {"opted out", "C:\\Program Files\\App\\data\\user.dat", optedOut,
         "C:\\Program Files\\App\\data\\user.dat"},
        {"not under Program Files", "D:\\App\\data\\user.dat", outsideProgramFiles,
         "D:\\App\\data\\user.dat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Substitute(c.source, c.inputs), c.result) << c.label;
}

TEST_F(VirtualStoreTest, SecondStoreAndMissingStores) {
    // A copy that exists only under the " (x86)" store is found once the first store has no match.
    files.AddFile(kStore + " (x86)\\Old\\user.dat");
    VirtualStoreInputs old = vista;
    old.previousFolder = "C:\\Program Files\\Old";
    EXPECT_EQ(Substitute("C:\\Program Files\\Old\\user.dat", old),
              kStore + " (x86)\\Old\\user.dat");

    // With the local folder gone there is no store root, so the source comes back unchanged.
    shell.Remove(0x1C);
    EXPECT_EQ(Substitute("C:\\Program Files\\App\\data\\user.dat", vista),
              "C:\\Program Files\\App\\data\\user.dat");
}

} // namespace
} // namespace qvl
