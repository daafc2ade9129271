// An install that uses every kind of item, checked item by item, then removed
// again through its Add/Remove Programs entry: the folders it can touch and the
// registry must be as they were before, the file it overwrote restored byte for
// byte. Also two products in one folder, and the items an install must refuse.

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

// Drives the setup program end to end on the real machine, one package per test. Each test writes
// a package definition and product files, runs the install quietly and checks what landed on disk
// and in the registry. It then runs the uninstall command read back from the product's Add/Remove
// Programs entry and compares fresh snapshots with those taken before. Product builds a package
// folder and starts the install, Places names the snapshotted folders and clears what an
// interrupted run left there, and the RoundTrip fixture seeds a test registry key and a read-only
// shared file before each test and deletes both afterwards.
constexpr DWORD kInstalled = 0;
// The key under HKEY_CURRENT_USER that SetUp seeds and TearDown deletes; the registry helpers take
// it relative to that root.
const std::string kTestKey = "Software\\QVL RoundTrip";
// The same key with its root spelled out, the form the package definitions use in their REGISTRY
// statements.
const std::string kTestKeyText = "HKEY_CURRENT_USER\\" + kTestKey;
// Upper-case key under HKEY_LOCAL_MACHINE; ArpKey appends the display name, so "RT Full" gives
// ...UNINSTALL\RT Full 1.0.
const std::string kUninstallKey = "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\";
// The keys of the file type the full product associates.
const std::vector<std::string> kClassesKeys = {".qvrt", "qvrtfile"};

// A removal without a window: it ended, with exit code 0.
void ExpectQuietRemoval(const std::string& commandLine) {
    // The command line is streamed with each failure so the failing case can be told apart.
    const Removal removal = RunUninstaller(commandLine);
    EXPECT_TRUE(removal.ended) << commandLine;
    EXPECT_EQ(removal.exitCode, 0u) << commandLine;
    EXPECT_EQ(removal.notices, std::vector<std::string>{}) << commandLine;
}

// A package of one product: the product files lie in its "product" folder,
// the definition is given whole below the PROGRAMINFO section.
struct Product {
    // Product name as written after NAME:; with the fixed version it forms the display name and,
    // stripped of blanks, the uninstaller and log file names.
    std::string name;
    // Package folder returned by MakePackage; it holds QVLset.dat, the product subfolder and,
    // after a run with KEEPLOGFILE, the install log.
    std::string folder;
    // Install folder passed as /DIR; each test puts it under Places::installParent so snapshots
    // and TearDown reach it.
    std::string target;

    Product(const std::string& productName, const std::string& installFolder,
            const std::string& sections)
        : name(productName), folder(MakePackage("roundtrip", std::nullopt)), target(installFolder) {
        CreateDirectoryA((folder + "\\product").c_str(), nullptr);
        // The header lines end in CRLF and the caller's sections follow the closing tag unchanged,
        // so they must bring their own CRLF line ends.
        WriteTextFile(folder + "\\QVLset.dat", "<PROGRAMINFO>\r\nNAME:" + name +
                                                   "\r\nVERSION:1.0\r\nTYPE:APPLICATION\r\n"
                                                   "</PROGRAMINFO>\r\n" +
                                                   sections);
    }
    // The path is relative to the product subfolder; FullProduct makes each subfolder with Folder
    // before writing into it.
    void File(const std::string& relative, const std::string& bytes) const {
        WriteTextFile(folder + "\\product\\" + relative, bytes);
    }
    void Folder(const std::string& relative) const {
        CreateDirectoryA((folder + "\\product\\" + relative).c_str(), nullptr);
    }
    // Returns nullopt when setup could not be started, otherwise the result of waiting up to 60
    // seconds; tests compare it with kInstalled, so either way the ASSERT fails.
    std::optional<DWORD> Install() const {
        // The definition path and /DIR are quoted because the install folders contain blanks, such
        // as "Installed Here".
        SetupRun run(folder, "\"" + folder + "\\QVLset.dat\" /QUIET \"/DIR=" + target + "\"");
        if (!run.Started()) return std::nullopt;
        return run.WaitForExit(60s);
    }
    // The product name plus the version 1.0 written by the constructor, e.g. "RT Full 1.0".
    std::string DisplayName() const { return name + " 1.0"; }
    std::string ArpKey() const { return kUninstallKey + DisplayName(); }
    // For "RT First" the removal test expects UNINSTALL-RTFIRST.EXE in the install folder.
    std::string Uninstaller() const { return target + "\\Uninstall-" + StripBlanks(name) + ".exe"; }
    // Empty when no log was kept, so it can be streamed into any assertion message.
    std::string Log() const {
        return ReadTextFile(folder + "\\Install Log-" + StripBlanks(name) + ".txt").value_or("");
    }
};

// What a run that stopped half-way left: the test's files, links and entries ("RT " names).
void RemoveLeftovers(const std::string& root, const std::vector<std::string>& linkFolders) {
    // Everything the tests install under lies below root, so one tree removal clears files from
    // earlier runs.
    RemoveTree(root);
    for (const std::string& folder : linkFolders) {
        WIN32_FIND_DATAA found{};
        // Only entries starting with "RT " are touched, the prefix every test link and group uses,
        // so the user's other shortcuts stay; a folder without a match is skipped.
        HANDLE find = FindFirstFileA((folder + "\\RT *").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            const std::string path = folder + "\\" + found.cFileName;
            // Link groups such as RT Group are folders and go as a whole tree.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    // The display names of every product this file installs; a new test product must be added
    // here, or an aborted run leaves its entry behind.
    for (const char* product : {"RT Full 1.0", "RT First 1.0", "RT Second 1.0", "RT Bad 1.0",
                                "RT Kept 1.0", "RT Note 1.0", "RT Typed 1.0"})
        ForgetArpEntry(product);
    // The file type the full product associates, deleted so the next registry snapshot starts
    // without it.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".qvrt");
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "qvrtfile");
}

// The folders an install can touch: where the test installs, the shortcut
// folders of the user and of all users, and the folder of the shared file.
struct Places {
    // One root per process id, so concurrent runs do not share a folder; members initialize in
    // declaration order, so root is set before the paths built on it.
    std::string root = WorkFolder() + "\\roundtrip-" + std::to_string(GetCurrentProcessId());
    std::string installParent = root + "\\Installed Here";
    std::string shared = root + "\\Shared";
    // These shell folders are the real profile's and machine's, so they hold other entries; tests
    // compare snapshots instead of expecting them empty.
    std::string desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY);
    std::string commonDesktop = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    std::string startMenu = ShellFolder(CSIDL_STARTMENU);
    std::string commonStartMenu = ShellFolder(CSIDL_COMMON_STARTMENU);
    std::string programs = ShellFolder(CSIDL_PROGRAMS);
    std::string commonPrograms = ShellFolder(CSIDL_COMMON_PROGRAMS);

    // Clears leftovers first and only then makes the folders, so each test starts with an empty
    // installParent and shared.
    Places() {
        RemoveLeftovers(root, {desktop, commonDesktop, startMenu, programs, commonPrograms});
        CreateDirectoryA(root.c_str(), nullptr);
        CreateDirectoryA(installParent.c_str(), nullptr);
        CreateDirectoryA(shared.c_str(), nullptr);
    }
    // The result is the form Changes compares, taken once before and once after a round trip.
    Tree Snapshot() const {
        Tree out;
        for (const std::string* folder :
             {&installParent, &shared, &desktop, &commonDesktop, &startMenu, &commonStartMenu})
            AddTree(*folder, out);
        return out;
    }
};

class RoundTrip : public ::testing::Test {
  protected:
    // Runs after places is built, so places.shared already exists; the key is deleted first so
    // values left by an aborted run cannot alter the seeded state.
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey.c_str());
        // What the install finds: values it overwrites, a value and a key it deletes.
        SetText(kTestKey + "\\Existing", "Keep", "old");
        SetNumber(kTestKey + "\\Existing", "Count", 12);
        SetText(kTestKey + "\\Existing", "Gone", "value to delete");
        HKEY doomed = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, (kTestKey + "\\Doomed").c_str(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &doomed, nullptr);
        RegCloseKey(doomed);
        // Read-only, as shared files often are: the restored file must be read-only again.
        WriteTextFile(places.shared + "\\shared.txt", "the machine's own shared file\r\n");
        SetFileAttributesA((places.shared + "\\shared.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    }
    // Runs even after a failed ASSERT, so the key and root never outlive the test; links and
    // entries outside root are left to RemoveLeftovers at the next start.
    void TearDown() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey.c_str());
        RemoveTree(places.root);
    }

    Places places;
};

// A product that uses every kind of item.
Product FullProduct(const Places& places) {
    const std::string key = kTestKeyText;
    // The sections give publisher data for the entry, a kept log, an entry icon, a file
    // association, files with a recursive tree, an overwrite of the shared file outside the
    // install folder, links of four kinds, and registry statements that set, conditionally
    // overwrite, expand, create and delete.
    Product p("RT Full", places.installParent + "\\RT Full",
              "<PUBLISHERINFO>\r\nPUBLISHER:QVL Tests\r\nPUBLISHERURL:http://example.com/"
              "publisher\r\nSUPPORTURL:http://example.com/support\r\n</PUBLISHERINFO>\r\n"
              "<MISCELLANEOUS>\r\nKEEPLOGFILE:1\r\nARPICON:<PROGRAMFOLDER>\\tool.txt\r\n"
              "FILETYPEASSOCIATE:qvrt<WITH><PROGRAMFOLDER>\\tool.txt\r\n</MISCELLANEOUS>\r\n"
              "<INSTALL>\r\n"
              "product\\tool.txt<TO><PROGRAMFOLDER>\r\n"
              "product\\tree\\*.*<RECURSIVE><TO><PROGRAMFOLDER>\\tree\r\n"
              "OVERWRITE:1\r\n"
              "product\\shared.txt<TO>" +
                  places.shared +
                  "\\shared.txt\r\n"
                  "</INSTALL>\r\n"
                  "<LINKS>\r\n"
                  "<PROGRAMFOLDER>\\tool.txt<LOCATION>DESKTOPUSER<NAME>RT Tool<ARGUMENTS>/open "
                  "now\r\n"
                  "<PROGRAMFOLDER>\\tool.txt<LOCATION>PROGRAMSUSER<NAME>RT Start\r\n"
                  "<PROGRAMFOLDER>\\tree\\sub\\a.txt<LOCATION>PROGRAMSALL\\RT Group\\Docs<NAME>RT "
                  "Doc\r\n"
                  "http://example.com/qvl<LOCATION>STARTMENUUSER<NAME>RT Web\r\n"
                  "</LINKS>\r\n"
                  "<REGISTRY>\r\n"
                  "SETKEYVALUE:" +
                  key + "\\New<VALUE>Folder<TO><PROGRAMFOLDER>\r\nSETKEYVALUE:" + key +
                  "\\New<VALUE>Number<TO>42<TYPE>DWORD\r\nSETKEYVALUE:" + key +
                  "\\Existing<VALUE>Keep<TO>new<IF>old\r\nSETKEYVALUE:" + key +
                  "\\Existing<VALUE>Count<TO>7<TYPE>DWORD<IF>2\r\nSETKEYVALUE:" + key +
                  "\\Existing<VALUE>Absent<TO>never<IF><EXIST>\r\nSETKEYVALUE:" + key +
                  "\\Existing<VALUE>Expand<TO>%SystemRoot%\\x\r\nCREATEKEY:" + key +
                  "\\New\\Deep\r\nDELETEVALUE:" + key +
                  "\\Existing<VALUE>Gone\r\nDELETEKEY:" + key + "\\Doomed\r\n</REGISTRY>\r\n");
    // tool.txt is the target of most links as well as the entry icon and the association's
    // program; only its path matters, not its content.
    p.File("tool.txt", "tool\r\n");
    p.File("shared.txt", "the product's shared file\r\n");
    p.Folder("tree");
    p.Folder("tree\\sub");
    p.Folder("tree\\sub\\deeper");
    std::string bytes;
    // 70000 varied bytes, more than one 64 KiB block, so data.bin checks a larger file copied byte
    // for byte and supplies most of the size the EstimatedSize check expects.
    for (int i = 0; i < 70000; ++i)
        bytes += static_cast<char>((i * 7919) % 256);
    p.File("tree\\data.bin", bytes);
    p.File("tree\\sub\\a.txt", "a");
    p.File("tree\\sub\\deeper\\b.txt", "b");
    return p;
}

// Called right after the install with the snapshot from before it; it checks files, links, the
// exact registry difference, the entry's values and the recorded inverse in QVLun.dat, so any
// extra or missing change fails.
void CheckInstalled(const Product& p, const Places& places, const Registry& registryBefore) {
    const std::string t = p.target;
    // The files, the tree in its folders, the overwritten file replaced.
    for (const char* name :
         {"\\tool.txt", "\\tree\\data.bin", "\\tree\\sub\\a.txt", "\\tree\\sub\\deeper\\b.txt"})
        EXPECT_EQ(ReadTextFile(t + name), ReadTextFile(p.folder + "\\product" + name)) << name;
    EXPECT_EQ(ReadTextFile(places.shared + "\\shared.txt"), "the product's shared file\r\n");

    // The links resolve to their targets.
    const std::string programsFolder = places.programs + "\\" + p.DisplayName();
    const std::string docsFolder = places.commonPrograms + "\\RT Group\\Docs";
    struct Link {
        std::string path, target, arguments;
    } links[] = {{places.desktop + "\\RT Tool.lnk", t + "\\tool.txt", "/open now"},
                 {programsFolder + "\\RT Start.lnk", t + "\\tool.txt", ""},
                 {docsFolder + "\\RT Doc.lnk", t + "\\tree\\sub\\a.txt", ""}};
    for (const Link& link : links) {
        const auto parts = ReadShellLink(link.path);
        ASSERT_TRUE(parts) << link.path;
        // Compared upper-cased, since Windows paths ignore case and the stored target may differ
        // in case.
        EXPECT_EQ(Upper(parts->target), Upper(link.target)) << link.path;
        EXPECT_EQ(parts->arguments, link.arguments) << link.path;
    }
    const std::string webLink = places.startMenu + "\\RT Web.url";
    // The web link is a text .url file in the user's start menu, not a shell link, so its whole
    // text is compared.
    EXPECT_EQ(ReadTextFile(webLink), "[InternetShortcut]\r\nURL=http://example.com/qvl\r\n");

    // The registry holds exactly what the statements, the association and the entry made.
    const std::string k = Upper("HKCU\\" + kTestKey);
    const std::string arp = Upper(ArpSnapshotKey(p.DisplayName()));
    // Absent does not appear: the seeded key has no such value, so its <IF><EXIST> statement made
    // no change.
    std::vector<std::string> expected = {
        "+" + k + "\\NEW",
        "+" + k + "\\NEW|Folder",
        "+" + k + "\\NEW|Number",
        "+" + k + "\\NEW\\DEEP",
        "~" + k + "\\EXISTING|Keep",
        "~" + k + "\\EXISTING|Count",
        "+" + k + "\\EXISTING|Expand",
        "-" + k + "\\EXISTING|Gone",
        "-" + k + "\\DOOMED",
        "+HKCR\\.QVRT",
        "+HKCR\\.QVRT|",
        "+HKCR\\QVRTFILE",
        "+HKCR\\QVRTFILE\\SHELL",
        "+HKCR\\QVRTFILE\\SHELL\\OPEN",
        "+HKCR\\QVRTFILE\\SHELL\\OPEN\\COMMAND",
        "+HKCR\\QVRTFILE\\SHELL\\OPEN\\COMMAND|",
        "+HKCR\\QVRTFILE\\DEFAULTICON",
        "+HKCR\\QVRTFILE\\DEFAULTICON|",
        "+" + arp,
    };
    for (const char* name :
         {"DisplayName", "UninstallString", "DisplayIcon", "Publisher", "URLInfoAbout", "HelpLink",
          "NoModify", "NoRepair", "DisplayVersion", "InstallLocation", "EstimatedSize",
          "InstallDate", "QuietUninstallString"})
        expected.push_back("+" + arp + "|" + name);
    // Sorted to match the order, by path, in which Changes reports.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry(kClassesKeys)), expected);

    const HKEY cu = HKEY_CURRENT_USER;
    // <PROGRAMFOLDER> in the statement must have become the install folder.
    EXPECT_EQ(ValueText(cu, kTestKey + "\\New", "Folder"), t);
    EXPECT_EQ(ValueNumber(cu, kTestKey + "\\New", "Number"), 42u);
    EXPECT_EQ(ValueText(cu, kTestKey + "\\Existing", "Keep"), "new");
    EXPECT_EQ(ValueNumber(cu, kTestKey + "\\Existing", "Count"), 7u);
    // The statement names no type, yet the value must come out as REG_EXPAND_SZ with its text left
    // unexpanded.
    EXPECT_EQ(ValueText(cu, kTestKey + "\\Existing", "Expand"), "%SystemRoot%\\x");
    EXPECT_EQ(ValueType(cu, kTestKey + "\\Existing", "Expand"), DWORD(REG_EXPAND_SZ));
    EXPECT_EQ(ValueText(HKEY_CLASSES_ROOT, ".qvrt", ""), "qvrtfile");
    // The open command is the associated program followed by %1.
    EXPECT_EQ(ValueText(HKEY_CLASSES_ROOT, "qvrtfile\\shell\\open\\command", ""),
              t + "\\tool.txt %1");
    EXPECT_EQ(ValueText(HKEY_CLASSES_ROOT, "qvrtfile\\DefaultIcon", ""), t + "\\tool.txt");

    // The Add/Remove Programs entry.
    const HKEY lm = HKEY_LOCAL_MACHINE;
    // The uninstaller and the recorded QVLun.dat, each quoted; the quiet form is the same line
    // with /QUIET added.
    const std::string uninstall = "\"" + p.Uninstaller() + "\" \"" + t + "\\QVLun.dat\"";
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "DisplayName"), p.DisplayName());
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "UninstallString"), uninstall);
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "QuietUninstallString"), uninstall + " /QUIET");
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "DisplayIcon"), t + "\\tool.txt");
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "Publisher"), "QVL Tests");
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "URLInfoAbout"), "http://example.com/publisher");
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "HelpLink"), "http://example.com/support");
    EXPECT_EQ(ValueNumber(lm, p.ArpKey(), "NoModify"), 1u);
    EXPECT_EQ(ValueNumber(lm, p.ArpKey(), "NoRepair"), 1u);
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "DisplayVersion"), "1.0");
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "InstallLocation"), t);
    // 70000 + 6 + 1 + 1 bytes and the uninstaller: more than 68 KiB.
    EXPECT_GT(ValueNumber(lm, p.ArpKey(), "EstimatedSize").value_or(0), 68u);
    SYSTEMTIME now{};
    // InstallDate must be today's local date, year, month and day padded to four, two and two
    // digits.
    GetLocalTime(&now);
    char today[16];
    snprintf(today, sizeof today, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    EXPECT_EQ(ValueText(lm, p.ArpKey(), "InstallDate"), today);

    // QVLun.dat lists every file, link and folder and the inverse of every change.
    const std::string uninstallFile = ReadTextFile(t + "\\QVLun.dat").value_or("");
    std::vector<std::string> files = {
        t + "\\tool.txt",
        t + "\\tree\\data.bin",
        t + "\\tree\\sub\\a.txt",
        t + "\\tree\\sub\\deeper\\b.txt",
        places.shared + "\\shared.txt",
        p.Uninstaller(),
        places.desktop + "\\RT Tool.lnk",
        programsFolder + "\\RT Start.lnk",
        docsFolder + "\\RT Doc.lnk",
        webLink,
        t + "\\qvlexec.dat", // the test's setup.exe is large enough to be kept as a copy
        t + "\\tree",
        t + "\\tree\\sub",
        t + "\\tree\\sub\\deeper",
        programsFolder,
        places.commonPrograms + "\\RT Group",
        docsFolder,
    };
    // Compared upper-cased and sorted, so the section's order and case are free, but each file,
    // link and folder must appear exactly as often as listed.
    EXPECT_EQ(UpperSorted(SectionLines(uninstallFile, "UNINSTALLFILES")), UpperSorted(files))
        << uninstallFile;
    const std::string key = kTestKeyText;
    // Compared in this exact order: restores of the deleted value and key first, then deletes of
    // created keys parent before child, then value deletes and restores, and the entry's key last.
    const std::vector<std::string> statements = {
        "SETKEYVALUE:" + key + "\\Existing<VALUE>Gone<TO>value to delete",
        "CREATEKEY:" + key + "\\Doomed",
        "DELETEKEY:" + key + "\\New",
        "DELETEKEY:" + key + "\\New\\Deep",
        "DELETEKEY:HKEY_CLASSES_ROOT\\.qvrt",
        "DELETEKEY:HKEY_CLASSES_ROOT\\qvrtfile",
        "DELETEKEY:HKEY_CLASSES_ROOT\\qvrtfile\\shell",
        "DELETEKEY:HKEY_CLASSES_ROOT\\qvrtfile\\shell\\open",
        "DELETEKEY:HKEY_CLASSES_ROOT\\qvrtfile\\shell\\open\\command",
        "DELETEKEY:HKEY_CLASSES_ROOT\\qvrtfile\\DefaultIcon",
        "DELETEVALUE:" + key + "\\New<VALUE>Folder",
        "DELETEVALUE:" + key + "\\New<VALUE>Number",
        "SETKEYVALUE:" + key + "\\Existing<VALUE>Keep<TO>old",
        "SETKEYVALUE:" + key + "\\Existing<VALUE>Count<TO>12<TYPE>DWORD",
        "DELETEVALUE:" + key + "\\Existing<VALUE>Expand",
        "DELETEVALUE:HKEY_CLASSES_ROOT\\.qvrt<VALUE>",
        "DELETEVALUE:HKEY_CLASSES_ROOT\\qvrtfile\\shell\\open\\command<VALUE>",
        "DELETEVALUE:HKEY_CLASSES_ROOT\\qvrtfile\\DefaultIcon<VALUE>",
        "DELETEKEY:HKEY_LOCAL_MACHINE\\" + p.ArpKey(),
    };
    EXPECT_EQ(SectionLines(uninstallFile, "REGISTRY"), statements);
    // Looked for as a whole line anywhere in the file.
    EXPECT_NE(uninstallFile.find("REMPROGFOLDER:1\r\n"), std::string::npos);
}

// One way to run the removal: the entry value holding the command, text appended to it, and the
// notices the run must record.
struct RemovalCase {
    // Also the instantiated test's name, through the lambda in INSTANTIATE_TEST_SUITE_P.
    const char* name;
    const char* entryValue;
    const char* appended;
    std::vector<std::string> notices;
};

// Inherits the fixture, so each case gets fresh seeded state and its own root.
class RoundTripRemoval : public RoundTrip, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RoundTripRemoval, InstallsEveryKindOfItemAndTheEntryRemovesAllOfIt) {
    const Product p = FullProduct(places);
    // Snapshots are taken after SetUp's seeding and before the install, so after removal they must
    // match exactly.
    const Tree filesBefore = places.Snapshot();
    const Registry registryBefore = SnapshotRegistry(kClassesKeys);
    // Dereferenced without a check because SetUp wrote this file.
    const std::string sharedBefore = *ReadTextFile(places.shared + "\\shared.txt");

    // Removed first so whatever it holds after a failed install comes from this run; it is
    // streamed with the log only on failure.
    RemoveFile(TempFolder() + "\\qvlreturnerror.dat");
    ASSERT_EQ(p.Install(), kInstalled)
        << ReadTextFile(TempFolder() + "\\qvlreturnerror.dat").value_or("") << p.Log();
    CheckInstalled(p, places, registryBefore);

    // The command comes from the entry itself, so the test runs what Add/Remove Programs would
    // run.
    const auto command = ValueText(HKEY_LOCAL_MACHINE, p.ArpKey(), GetParam().entryValue);
    ASSERT_TRUE(command);
    // appended is empty for the quiet string and /AUTO for the plain one, which records only the
    // final notice.
    const Removal removal = RunUninstaller(*command + GetParam().appended);
    EXPECT_TRUE(removal.ended);
    EXPECT_EQ(removal.exitCode, 0u);
    EXPECT_EQ(removal.notices, GetParam().notices);
    // The install folder, uninstaller included, must vanish within the limit.
    EXPECT_TRUE(GoneWithin(p.target, kUninstallerGoneLimitMs));
    EXPECT_EQ(Changes(filesBefore, places.Snapshot()), std::vector<std::string>{});
    // Compared apart from the tree snapshot, so a restore with other bytes shows its text on
    // failure.
    EXPECT_EQ(ReadTextFile(places.shared + "\\shared.txt"), sharedBefore);
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry(kClassesKeys)), std::vector<std::string>{});
}

// Two cases named by RemovalCase::name: the plain uninstall string with /AUTO, expecting one
// result notice, and the quiet string, expecting none.
INSTANTIATE_TEST_SUITE_P(RoundTrip, RoundTripRemoval,
                         ::testing::Values(
                             // No question, only the result.
                             RemovalCase{"UninstallStringAuto",
                                         "UninstallString",
                                         " /AUTO",
                                         {"RT Full 1.0 was removed from your computer."}},
                             RemovalCase{"QuietUninstallString", "QuietUninstallString", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small product of its own files, a link and a value.
Product SmallProduct(const Places& places, const std::string& name, const std::string& file) {
    // Both small products use the same target, Shared Folder, and name their desktop link and
    // their value after themselves, so two installs touch separate items in one folder and one
    // key.
    Product p(name, places.installParent + "\\Shared Folder",
              "<INSTALL>\r\nproduct\\" + file +
                  "<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n"
                  "<LINKS>\r\n<PROGRAMFOLDER>\\" +
                  file + "<LOCATION>DESKTOPUSER<NAME>" + name +
                  "\r\n</LINKS>\r\n<REGISTRY>\r\nSETKEYVALUE:" + kTestKeyText +
                  "\\Existing<VALUE>" + name + "<TO>" + file + "\r\n</REGISTRY>\r\n");
    // The file holds the product name, so first.txt and second.txt differ.
    p.File(file, name + "\r\n");
    return p;
}

// Snapshots before either install and again after the first, so removing the second can be
// compared with the state the first left.
TEST_F(RoundTrip, SecondProductInTheSameFolderIsRemovedOnItsOwn) {
    const Tree filesBefore = places.Snapshot();
    const Registry registryBefore = SnapshotRegistry(kClassesKeys);
    const Product first = SmallProduct(places, "RT First", "first.txt");
    const Product second = SmallProduct(places, "RT Second", "second.txt");
    ASSERT_EQ(first.Install(), kInstalled) << first.Log();
    const Tree filesFirst = places.Snapshot();
    const Registry registryFirst = SnapshotRegistry(kClassesKeys);

    ASSERT_EQ(second.Install(), kInstalled) << second.Log();
    // The second install finds QVLun.dat taken and records itself in QVLun1.dat.
    EXPECT_TRUE(FileExists(second.target + "\\QVLun1.dat"));
    const auto secondQuiet = ValueText(HKEY_LOCAL_MACHINE, second.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(secondQuiet);
    // Its quiet command must name that second file, so its removal reads only the second product's
    // record.
    EXPECT_NE(secondQuiet->find("QVLun1.dat"), std::string::npos) << *secondQuiet;
    ExpectQuietRemoval(*secondQuiet);
    // Only the uninstaller is awaited, since the folder still holds the first product.
    EXPECT_TRUE(GoneWithin(second.Uninstaller(), kUninstallerGoneLimitMs));
    // The state after the first install must be back exactly, the first product's file, link and
    // value untouched.
    EXPECT_EQ(Changes(filesFirst, places.Snapshot()), std::vector<std::string>{});
    EXPECT_EQ(Changes(registryFirst, SnapshotRegistry(kClassesKeys)), std::vector<std::string>{});

    const auto firstQuiet = ValueText(HKEY_LOCAL_MACHINE, first.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(firstQuiet);
    ExpectQuietRemoval(*firstQuiet);
    // The first product made the folder, so its removal takes the folder too.
    EXPECT_TRUE(GoneWithin(first.target, kUninstallerGoneLimitMs));
    EXPECT_EQ(Changes(filesBefore, places.Snapshot()), std::vector<std::string>{});
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry(kClassesKeys)), std::vector<std::string>{});
}

TEST_F(RoundTrip, FirstProductRemovedFirstLeavesTheSecondWhole) {
    const Tree filesBefore = places.Snapshot();
    const Registry registryBefore = SnapshotRegistry(kClassesKeys);
    const Product first = SmallProduct(places, "RT First", "first.txt");
    const Product second = SmallProduct(places, "RT Second", "second.txt");
    ASSERT_EQ(first.Install(), kInstalled) << first.Log();
    ASSERT_EQ(second.Install(), kInstalled) << second.Log();
    const Tree filesBoth = places.Snapshot();
    const Registry registryBoth = SnapshotRegistry(kClassesKeys);

    // The first product made the folder; its removal takes only its own parts.
    const auto firstQuiet = ValueText(HKEY_LOCAL_MACHINE, first.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(firstQuiet);
    ExpectQuietRemoval(*firstQuiet);
    EXPECT_TRUE(GoneWithin(first.Uninstaller(), kUninstallerGoneLimitMs));
    const std::string t = Upper(first.target);
    // The five items the first removal takes: its link, its file, the setup copy, QVLun.dat and
    // its uninstaller; second.txt and QVLun1.dat stay.
    std::vector<std::string> firstParts = {
        "-" + Upper(places.desktop) + "\\RT FIRST.LNK", "-" + t + "\\FIRST.TXT",
        "-" + t + "\\QVLEXEC.DAT", "-" + t + "\\QVLUN.DAT", "-" + t + "\\UNINSTALL-RTFIRST.EXE"};
    std::sort(firstParts.begin(), firstParts.end()); // the snapshot's order, by path
    EXPECT_EQ(Changes(filesBoth, places.Snapshot()), firstParts);
    // Every registry change must name RT First, either its value in Existing or its entry key.
    for (const std::string& change : Changes(registryBoth, SnapshotRegistry(kClassesKeys)))
        EXPECT_NE(Upper(change).find("RT FIRST"), std::string::npos) << change;

    const auto secondQuiet = ValueText(HKEY_LOCAL_MACHINE, second.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(secondQuiet);
    ExpectQuietRemoval(*secondQuiet);
    EXPECT_TRUE(GoneWithin(second.Uninstaller(), kUninstallerGoneLimitMs));
    // The second product did not make the folder, so it leaves it, empty.
    EXPECT_EQ(Changes(filesBefore, places.Snapshot()), std::vector<std::string>{"+" + t});
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry(kClassesKeys)), std::vector<std::string>{});
}

TEST_F(RoundTrip, BadItemsAreLoggedAndTheUsersOwnLinkSurvives) {
    // The user's own shortcut, with the name one of the product's links would take.
    const std::string ownLink = places.desktop + "\\RT Mine.lnk";
    WriteTextFile(ownLink, "the user's own shortcut");
    // Two bad links, one to a file the install does not bring and one whose name is taken, and two
    // statements that must leave the registry unchanged, one under HKEY_BOGUS and one under the
    // short root HKCU.
    Product p("RT Bad", places.installParent + "\\RT Bad",
              "<MISCELLANEOUS>\r\nKEEPLOGFILE:1\r\n</MISCELLANEOUS>\r\n"
              "<INSTALL>\r\nproduct\\tool.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n"
              "<LINKS>\r\n"
              "<PROGRAMFOLDER>\\missing.exe<LOCATION>DESKTOPUSER<NAME>RT Missing\r\n"
              "<PROGRAMFOLDER>\\tool.txt<LOCATION>DESKTOPUSER<NAME>RT Mine\r\n"
              "</LINKS>\r\n<REGISTRY>\r\n"
              "CREATEKEY:HKEY_BOGUS\\" +
                  kTestKey +
                  "\\Bogus\r\n"
                  "SETKEYVALUE:HKCU\\" +
                  kTestKey + "<VALUE>Short<TO>x\r\n</REGISTRY>\r\n");
    p.File("tool.txt", "tool\r\n");
    const Tree filesBefore = places.Snapshot();
    const Registry registryBefore = SnapshotRegistry(kClassesKeys);

    // The bad items do not fail the install: it still exits with kInstalled and logs each refusal.
    ASSERT_EQ(p.Install(), kInstalled) << p.Log();
    const std::string log = p.Log();
    EXPECT_NE(log.find(" - ERROR: Link path is not valid - link not created"), std::string::npos)
        << log;
    EXPECT_NE(log.find(" - Link cannot be created because a link with the same name already "
                       "exists"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(" - Failed/unknown root key or malformed key path"), std::string::npos)
        << log;
    EXPECT_FALSE(FileExists(places.desktop + "\\RT Missing.lnk"));
    EXPECT_EQ(ReadTextFile(ownLink), "the user's own shortcut");
    // Only the entry is new: no statement went to a key under a root it does not know.
    const std::string arp = Upper(ArpSnapshotKey(p.DisplayName()));
    // Each change must begin with "+" and the entry's key; comparing arp.size()+1 characters also
    // admits the entry's values, which Changes writes as key|name.
    for (const std::string& change : Changes(registryBefore, SnapshotRegistry(kClassesKeys)))
        EXPECT_EQ(change.substr(0, arp.size() + 1), "+" + arp) << change;

    const std::string uninstallFile = ReadTextFile(p.target + "\\QVLun.dat").value_or("");
    // Neither refused link is recorded, so the removal cannot delete the user's file of the same
    // name.
    EXPECT_EQ(Upper(uninstallFile).find("RT MINE.LNK"), std::string::npos) << uninstallFile;
    EXPECT_EQ(Upper(uninstallFile).find("RT MISSING.LNK"), std::string::npos) << uninstallFile;

    const auto quiet = ValueText(HKEY_LOCAL_MACHINE, p.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(quiet);
    ExpectQuietRemoval(*quiet);
    EXPECT_TRUE(GoneWithin(p.target, kUninstallerGoneLimitMs));
    EXPECT_EQ(ReadTextFile(ownLink), "the user's own shortcut");
    EXPECT_EQ(Changes(filesBefore, places.Snapshot()), std::vector<std::string>{});
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry(kClassesKeys)), std::vector<std::string>{});
    // The test's own file lies on the real desktop, outside TearDown's reach.
    RemoveFile(ownLink);
}

// The restore statement of an overwritten value goes into QVLun.dat as one line: a line
// break in the old data must not give the uninstaller a statement of its own to carry out.
TEST_F(RoundTrip, AValueWithALineBreakAddsNoStatementForTheUninstaller) {
    // Old data with a CRLF whose second line reads like a QVLun.dat statement deleting the seeded
    // Doomed key.
    SetText(kTestKey + "\\Existing", "Note",
            "first line\r\nDELETEKEY:" + kTestKeyText + "\\Doomed");
    Product p("RT Note", places.installParent + "\\RT Note",
              "<INSTALL>\r\nproduct\\tool.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n"
              "<REGISTRY>\r\nSETKEYVALUE:" +
                  kTestKeyText + "\\Existing<VALUE>Note<TO>the product's note\r\n</REGISTRY>\r\n");
    p.File("tool.txt", "tool\r\n");
    const Registry registryBefore = SnapshotRegistry(kClassesKeys);
    ASSERT_EQ(p.Install(), kInstalled) << p.Log();
    EXPECT_EQ(ValueText(HKEY_CURRENT_USER, kTestKey + "\\Existing", "Note"), "the product's note");

    const auto quiet = ValueText(HKEY_LOCAL_MACHINE, p.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(quiet);
    ExpectQuietRemoval(*quiet);
    EXPECT_TRUE(GoneWithin(p.target, kUninstallerGoneLimitMs));
    // The first line comes back; the key named in the second is not touched.
    EXPECT_EQ(ValueText(HKEY_CURRENT_USER, kTestKey + "\\Existing", "Note"), "first line");
    // Only Note differs from before, holding its first line alone; Doomed is still present and
    // shows no change.
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry(kClassesKeys)),
              std::vector<std::string>{"~" + Upper("HKCU\\" + kTestKey) + "\\EXISTING|Note"});
}

// Values neither text nor number, overwritten by statements of the other types: the removal
// gives each back with its own type and bytes, not as text and not deleted.
TEST_F(RoundTrip, AValueOfAnotherTypeComesBackWithItsTypeAndBytes) {
    const std::string existing = kTestKey + "\\Existing";
    // Built with an explicit length: the data starts with a NUL byte and holds a CR LF, which a
    // plain literal would cut at the first byte.
    SetBytes(existing, "Blob", REG_BINARY, std::string("\0\xFF<\r\n", 5));
    // Two NUL-terminated strings and the closing empty string, six bytes in all.
    SetBytes(existing, "List", REG_MULTI_SZ, std::string("a\0bc\0\0", 6));
    // Blob is overwritten by text and List by a DWORD, so each restore must bring back the type as
    // well as the data.
    Product p("RT Typed", places.installParent + "\\RT Typed",
              "<INSTALL>\r\nproduct\\tool.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n"
              "<REGISTRY>\r\nSETKEYVALUE:" +
                  kTestKeyText + "\\Existing<VALUE>Blob<TO>the product's text\r\nSETKEYVALUE:" +
                  kTestKeyText + "\\Existing<VALUE>List<TO>5<TYPE>DWORD\r\n</REGISTRY>\r\n");
    p.File("tool.txt", "tool\r\n");
    const Registry registryBefore = SnapshotRegistry(kClassesKeys);
    ASSERT_EQ(p.Install(), kInstalled) << p.Log();
    EXPECT_EQ(ValueText(HKEY_CURRENT_USER, existing, "Blob"), "the product's text");
    EXPECT_EQ(ValueNumber(HKEY_CURRENT_USER, existing, "List"), 5u);
    const std::vector<std::string> recorded =
        SectionLines(ReadTextFile(p.target + "\\QVLun.dat").value_or(""), "REGISTRY");
    // The recorded restore for Blob writes the five seeded bytes as two upper-case hex digits
    // each, in order, followed by a type tag.
    EXPECT_NE(std::find(recorded.begin(), recorded.end(),
                        "SETKEYVALUE:" + kTestKeyText +
                            "\\Existing<VALUE>Blob<TO>00FF3C0D0A<TYPE>HEX(3)"),
              recorded.end());

    const auto quiet = ValueText(HKEY_LOCAL_MACHINE, p.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(quiet);
    ExpectQuietRemoval(*quiet);
    EXPECT_TRUE(GoneWithin(p.target, kUninstallerGoneLimitMs));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, existing, "Blob"), DWORD(REG_BINARY));
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, existing, "List"), DWORD(REG_MULTI_SZ));
    // Types and bytes: the snapshot holds both.
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry(kClassesKeys)), std::vector<std::string>{});
}

// User files added after the install are not in QVLun.dat, so the removal leaves them and the
// folder holding them.
TEST_F(RoundTrip, FilesTheUserAddedToTheFolderStay) {
    const Product p = SmallProduct(places, "RT Kept", "kept.txt");
    const Tree filesBefore = places.Snapshot();
    ASSERT_EQ(p.Install(), kInstalled) << p.Log();
    WriteTextFile(p.target + "\\notes.txt", "the user's notes");
    CreateDirectoryA((p.target + "\\saved").c_str(), nullptr);
    WriteTextFile(p.target + "\\saved\\game.sav", "the user's game");

    const auto quiet = ValueText(HKEY_LOCAL_MACHINE, p.ArpKey(), "QuietUninstallString");
    ASSERT_TRUE(quiet);
    ExpectQuietRemoval(*quiet);
    // Only the uninstaller is awaited, since the folder stays.
    EXPECT_TRUE(GoneWithin(p.Uninstaller(), kUninstallerGoneLimitMs));
    const std::string t = Upper(p.target);
    // Already in path order, the order Changes reports, so no sort is needed; all four entries are
    // additions relative to before the install.
    const std::vector<std::string> left = {"+" + t, "+" + t + "\\NOTES.TXT", "+" + t + "\\SAVED",
                                           "+" + t + "\\SAVED\\GAME.SAV"};
    EXPECT_EQ(Changes(filesBefore, places.Snapshot()), left);
    // The user's file keeps its content, not only its name.
    EXPECT_EQ(ReadTextFile(p.target + "\\saved\\game.sav"), "the user's game");
}

} // namespace
} // namespace qvl::test
