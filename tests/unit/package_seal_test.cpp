// The package seal: a sealed package passes its check, and each kind of damage
// is found and names the file.

#include "fakes/memory_file_reader.h"
#include "fakes/memory_file_system.h"
#include "install_fixture.h"
#include "setup/engine/package_folder_files.h"
#include "setup/engine/package_seal.h"
#include "setup/engine/package_seal_stage.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

// Four copy lines and an ERRORGENERATE line. data\*.dat takes only .dat files, tree is copied
// recursively, and the notepad line names a file outside the package, so it is not sealed.
constexpr const char* kDefinition = "<PROGRAMINFO>\r\nNAME:Demo\r\n</PROGRAMINFO>\r\n<INSTALL>\r\n"
                                    "tool.exe<TO><PROGRAMFOLDER>\r\n"
                                    "ERRORGENERATE:0\r\n"
                                    "data\\*.dat<TO><PROGRAMFOLDER>\\data\r\n"
                                    "tree\\*.*<RECURSIVE><TO><PROGRAMFOLDER>\\tree\r\n"
                                    "C:\\Windows\\notepad.exe<TO><PROGRAMFOLDER>\r\n"
                                    "</INSTALL>\r\n";

// Cuts the text at each CRLF and drops the pairs. kDefinition ends with one, so no empty last line
// is made.
DefinitionLines LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return DefinitionLines(std::move(lines));
}

// A package folder at D:\PKG on a memory disk, with the definition parsed from the same text
// written into QVLset.dat.
struct Package {
    fakes::MemoryFileSystem files{{"D:"}};
    fakes::MemoryFileReader reader{files, 4096};
    FileSystemPackageFolder package{files, reader, "D:\\PKG"};
    DefinitionLines lines = LinesOf(kDefinition);

    Package() {
        files.AddFile("D:\\PKG\\QVLset.dat", kDefinition);
        files.AddFile("D:\\PKG\\tool.exe", "MZ tool");
        files.AddFile("D:\\PKG\\data\\one.dat", "1");
        files.AddFile("D:\\PKG\\data\\skip.txt", "not taken by *.dat");
        files.AddFile("D:\\PKG\\tree\\a.txt", "a");
        files.AddFile("D:\\PKG\\tree\\sub\\deeper\\b.txt", "b");
        // A log of an earlier run sits in the folder, but no line installs it, so the seal leaves
        // it out.
        files.AddFile("D:\\PKG\\Install Log-Demo.txt", "an earlier run's log");
    }
    // Fingerprints each path the definition installs and joins the results into one seal text.
    // Every listed path is taken to be readable here.
    std::string Seal() {
        std::vector<SealLine> seal;
        for (const std::string& path : SealedPaths(lines, package))
            seal.push_back(*Fingerprint(package, path));
        return SealText(seal);
    }
};

struct SealedPackage : ::testing::Test, Package {};

TEST_F(SealedPackage, ListsWhatTheDefinitionInstallsFromThePackage) {
    // The definition file itself is sealed, and skip.txt, the log and notepad.exe are not. The
    // order ignores case: QVLset.dat falls between data and tool.
    EXPECT_EQ(SealedPaths(lines, package),
              (std::vector<std::string>{"data\\one.dat", "QVLset.dat", "tool.exe", "tree\\a.txt",
                                        "tree\\sub\\deeper\\b.txt"}));
}

TEST_F(SealedPackage, AnUntouchedPackagePassesAndTheTextReadsBack) {
    const std::string seal = Seal();
    EXPECT_TRUE(CheckSeal(seal, lines, package).Passed());
    const ParsedSeal parsed = ParseSeal(seal);
    EXPECT_TRUE(parsed.problems.empty());
    ASSERT_EQ(parsed.lines.size(), 5u);
    EXPECT_EQ(parsed.lines[2].path, "tool.exe");
    EXPECT_EQ(parsed.lines[2].size, 7u);
    // The digest of "MZ tool", as any SHA-256 tool gives it.
    EXPECT_EQ(parsed.lines[2].sha256,
              "91595a7297af2209091c316ff6039439283b11bac364fbbecf65afcdc39a0797");
}

// Each case seals a whole package first, then damages one thing. The check must report exactly
// that one problem in its wording.
TEST_F(SealedPackage, EachKindOfDamageIsFoundAndNamed) {
    struct Case {
        const char* name;
        std::function<void(Package&)> damage;
        std::string problem;
    } cases[] = {
        {"changed byte", [](Package& p) { p.files.AddFile("D:\\PKG\\tool.exe", "MZ tooL"); },
         "content changed: tool.exe"},
        {"truncated", [](Package& p) { p.files.AddFile("D:\\PKG\\tree\\sub\\deeper\\b.txt", ""); },
         "size changed: tree\\sub\\deeper\\b.txt (0 bytes, sealed 1)"},
        {"extra file in a wildcard folder",
         [](Package& p) { p.files.AddFile("D:\\PKG\\tree\\sub\\new.txt", "new"); },
         "not in the seal: tree\\sub\\new.txt"},
        {"missing", [](Package& p) { p.files.Delete("D:\\PKG\\data\\one.dat"); },
         "missing or unreadable: data\\one.dat"},
        {"definition changed",
         [](Package& p) {
             // A CRLF added to the definition makes it 2 bytes longer than sealed, and its size is
             // what is reported.
             p.files.AddFile("D:\\PKG\\QVLset.dat", std::string(kDefinition) + "\r\n");
         },
         "size changed: QVLset.dat (" + std::to_string(std::string(kDefinition).size() + 2) +
             " bytes, sealed " + std::to_string(std::string(kDefinition).size()) + ")"},
    };
    for (const Case& c : cases) {
        // A new package each time, so the damage of one case never reaches the next.
        Package damaged;
        const std::string seal = damaged.Seal();
        c.damage(damaged);
        const SealCheck check = CheckSeal(seal, damaged.lines, damaged.package);
        EXPECT_EQ(check.problems, std::vector<std::string>{c.problem}) << c.name;
    }
}

TEST_F(SealedPackage, ADamagedSealLineIsAProblemOfItsOwn) {
    std::string seal = Seal();
    seal.replace(seal.find("\r\n") + 2, 3, "xyz");
    const SealCheck check = CheckSeal(seal, lines, package);
    ASSERT_FALSE(check.Passed());
    EXPECT_EQ(check.problems.front(), "damaged seal line 2");
    // An empty seal text does not pass either.
    EXPECT_FALSE(CheckSeal("", lines, package).Passed());
}

// The stage in the install: its log lines as written, with no seal, a whole package and a
// damaged one.
TEST(PackageSealStageLog, NothingWithoutASealElseTheCheckFramedInItsLines) {
    using Lines = std::vector<std::string>;
    // Opens the stage's log section; the cases with a seal expect it first.
    const std::string begin = " - BEGIN Checking the package against its seal (QVLseal.dat)";
    struct Case {
        const char* name;
        bool sealed, damaged;
        Lines lines;
    } cases[] = {
        {"no seal", false, false, {}},
        {"whole", true, false, {begin, " - END Checking the package: it matches its seal", ""}},
        {"a file changed",
         true,
         true,
         {begin, " - Package seal: size changed: tool.exe (4 bytes, sealed 7)",
          " - END Checking the package: it does not match its seal", ""}},
    };
    // With no seal file the stage writes nothing to the log. With one, it frames the check between
    // BEGIN and END lines and ends with a blank line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::InstallFixture t;
        fakes::MemoryFileReader reader{t.memory, 4096};
        const std::string folder = t.run.sourceFolder;
        t.memory.AddFile(folder + "\\QVLset.dat", kDefinition);
        t.memory.AddFile(folder + "\\tool.exe", "MZ tool");
        t.definitionLines = LinesOf(kDefinition);
        ASSERT_TRUE(t.log.Open("Demo", {t.run.tempFolder, t.run.tempFolder, t.install.programPath,
                                        t.run.windowsFolder}));
        if (c.sealed) {
            FileSystemPackageFolder package{t.memory, reader, folder};
            std::vector<SealLine> seal;
            for (const std::string& path : SealedPaths(t.definitionLines, package))
                seal.push_back(*Fingerprint(package, path));
            // The seal is written beside the package files under the stage's own file name, as the
            // stage expects to read it.
            t.memory.AddFile(folder + "\\" + kSealFileName, SealText(seal));
        }
        // "MZ t" is 4 bytes where 7 were sealed, which gives the expected size problem line.
        if (c.damaged) t.memory.AddFile(folder + "\\tool.exe", "MZ t");
        PackageSealStage stage(reader);
        // The stage fails only when the package was damaged. A missing seal is not a failure.
        EXPECT_EQ(stage.CheckPackage(t.context).Failed(), c.damaged);
        EXPECT_EQ(t.LogLines(), c.lines);
    }
}

} // namespace
} // namespace qvl
