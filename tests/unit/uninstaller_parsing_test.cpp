// The uninstaller's command line and the registry statements it carries out.

#include <gtest/gtest.h>

#include "setup/platform/registry.h"
#include "uninstaller/command_line.h"
#include "uninstaller/registration_list.h"
#include "uninstaller/registry_statement.h"

namespace qvl::uninstaller {
namespace {

// Unquoted paths may contain spaces. Switches are matched without regard to case, and only as
// whole words after the path: "/AUTOMATIC" inside a folder name stays part of the path.
TEST(UninstallCommandLine, PathQuotedOrNotWithSwitches) {
    struct Case {
        const char* arguments;
        const char* file;
        bool automatic, noSummary, noRegistry, quiet;
    } cases[] = {
        {"C:\\Program Files\\Tool\\QVLun.dat", "C:\\Program Files\\Tool\\QVLun.dat", 0, 0, 0, 0},
        {"\"C:\\Program Files\\Tool\\QVLun.dat\"", "C:\\Program Files\\Tool\\QVLun.dat", 0, 0, 0,
         0},
        {" C:\\Tool\\QVLun1.dat /AUTO", "C:\\Tool\\QVLun1.dat", 1, 0, 0, 0},
        {"C:\\Tool\\QVLun.dat /AUTO /NS", "C:\\Tool\\QVLun.dat", 1, 1, 0, 0},
        {"\"C:\\My Tool\\QVLun.dat\" /auto /ns /nr", "C:\\My Tool\\QVLun.dat", 1, 1, 1, 0},
        {"C:\\Tool\\QVLun.dat /QUIET", "C:\\Tool\\QVLun.dat", 0, 0, 0, 1},
        {"C:\\odd /AUTOMATIC\\QVLun.dat", "C:\\odd /AUTOMATIC\\QVLun.dat", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto command = ParseUninstallCommand(c.arguments);
        ASSERT_TRUE(command) << c.arguments;
        EXPECT_EQ(command->kind, UninstallCommand::Kind::Remove);
        EXPECT_EQ(command->uninstallFile, c.file);
        EXPECT_EQ(command->automatic, c.automatic) << c.arguments;
        EXPECT_EQ(command->noSummary, c.noSummary) << c.arguments;
        EXPECT_EQ(command->noRegistry, c.noRegistry) << c.arguments;
        EXPECT_EQ(command->quiet, c.quiet) << c.arguments;
    }
    // /RELOCATED takes a number and sets relocatedFrom alongside the other switches.
    const auto relocated = ParseUninstallCommand("C:\\T\\QVLun.dat /AUTO /RELOCATED:4242");
    ASSERT_TRUE(relocated);
    EXPECT_EQ(relocated->relocatedFrom, 4242u);
    EXPECT_EQ(relocated->uninstallFile, "C:\\T\\QVLun.dat");
    EXPECT_TRUE(relocated->automatic);
    // A non-numeric value is not a switch, so it remains part of the file path.
    EXPECT_EQ(ParseUninstallCommand("C:\\T\\QVLun.dat /RELOCATED:x")->uninstallFile,
              "C:\\T\\QVLun.dat /RELOCATED:x");
    // No command results when there is no file path: empty input, blanks, switches alone, or empty
    // quotes.
    for (const char* empty : {"", "  ", "/AUTO /NS", "\"\""})
        EXPECT_FALSE(ParseUninstallCommand(empty)) << empty;
}

TEST(UninstallCommandLine, RegistrationAfterRestartNamesTheFolder) {
    // /PROCREG: is its own command kind and takes everything after the colon as a folder, spaces
    // included; an empty folder is refused below.
    const auto command = ParseUninstallCommand("/PROCREG:C:\\Program Files\\Tool");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, UninstallCommand::Kind::RegisterAfterRestart);
    EXPECT_EQ(command->folder, "C:\\Program Files\\Tool");
    EXPECT_FALSE(ParseUninstallCommand("/procreg:"));
    // A quoted program name leaves the rest including its leading space. An unquoted one is cut
    // after ".exe" (any case) plus one space, so "  x" becomes " x". A ".exe" inside a folder name
    // such as "A.exe.d" does not end the program name.
    EXPECT_EQ(ArgumentsOf("\"C:\\A B\\u.exe\" C:\\x\\QVLun.dat"), " C:\\x\\QVLun.dat");
    EXPECT_EQ(ArgumentsOf("u.exe /PROCREG:C:\\x"), "/PROCREG:C:\\x");
    EXPECT_EQ(ArgumentsOf("u.exe"), "");
    EXPECT_EQ(ArgumentsOf("C:\\Program Files\\T\\Uninstall-T.exe C:\\Program Files\\T\\QVLun.dat"),
              "C:\\Program Files\\T\\QVLun.dat");
    EXPECT_EQ(ArgumentsOf("C:\\A.exe.d\\u.EXE  x"), " x");
}

TEST(RegistryStatementParse, TheFourKindsAndTheirParts) {
    using Kind = RegistryStatement::Kind;
    struct Case {
        const char* line;
        Kind kind;
        uint32_t root;
        const char* subkey;
        const char* valueName;
        const char* data;
        bool dword;
    } cases[] = {
        {"DELETEKEY:HKEY_CURRENT_USER\\Software\\A\\B", Kind::DeleteKey, regroot::kCurrentUser,
         "Software\\A\\B", "", "", false},
        {"CREATEKEY:Software\\X", Kind::CreateKey, regroot::kLocalMachine, "Software\\X", "", "",
         false},
        {"DELETEVALUE:HKEY_CLASSES_ROOT\\.abc<VALUE>", Kind::DeleteValue, regroot::kClassesRoot,
         ".abc", "", "", false},
        {"SETKEYVALUE:hkey_users\\.DEFAULT\\A<VALUE>N<TO> text kept <TYPE>string", Kind::SetValue,
         regroot::kUsers, ".DEFAULT\\A", "N", "text kept", false},
        {"SETKEYVALUE:HKEY_LOCAL_MACHINE\\S<VALUE>Count<TO>12<TYPE>DWORD", Kind::SetValue,
         regroot::kLocalMachine, "S", "Count", "12", true},
    };
    for (const Case& c : cases) {
        const StatementParse p = ParseRegistryStatement(c.line);
        ASSERT_TRUE(p.statement) << c.line << ": " << p.problem;
        EXPECT_EQ(p.statement->kind, c.kind) << c.line;
        EXPECT_EQ(p.statement->root, c.root) << c.line;
        EXPECT_EQ(p.statement->subkey, c.subkey) << c.line;
        EXPECT_EQ(p.statement->valueName, c.valueName) << c.line;
        EXPECT_EQ(p.statement->data, c.data) << c.line;
        EXPECT_EQ(p.statement->dword, c.dword) << c.line;
    }
    // The text after <IF> is kept verbatim as the condition, and the data stops before it.
    const StatementParse conditional =
        ParseRegistryStatement("SETKEYVALUE:HKEY_CURRENT_USER\\S<VALUE>V<TO>x<IF><NOTEXIST>");
    ASSERT_TRUE(conditional.statement);
    EXPECT_EQ(conditional.statement->data, "x");
    EXPECT_EQ(conditional.statement->condition, "<NOTEXIST>");
}

// A value of any other type is written back from its bytes in hex with its type number; the
// lines of earlier files keep their meaning.
TEST(RegistryStatementParse, TypedValueCarriesItsTypeAndBytes) {
    struct Case {
        const char* line;
        // The exact value is empty for the older forms: no <TYPE>, <TYPE>DWORD, or empty data.
        // Those keep their earlier meaning.
        std::optional<StoredRegistryValue> exact;
    } cases[] = {
        {"SETKEYVALUE:HKEY_CURRENT_USER\\S<VALUE>Blob<TO>00ff3C<TYPE>HEX(3)",
         StoredRegistryValue{regtype::kBinary, {0x00, 0xFF, 0x3C}}},
        {"SETKEYVALUE:HKEY_CURRENT_USER\\S<VALUE>Big<TO> 0102030405060708 <type> hex(11) ",
         StoredRegistryValue{regtype::kQword, {1, 2, 3, 4, 5, 6, 7, 8}}},
        {"SETKEYVALUE:HKEY_CURRENT_USER\\S<VALUE>List<TO><TYPE>HEX(7)",
         StoredRegistryValue{regtype::kMultiSz, {}}},
        {"SETKEYVALUE:HKEY_CURRENT_USER\\S<VALUE>Old<TO>0102", std::nullopt},
        {"SETKEYVALUE:HKEY_CURRENT_USER\\S<VALUE>Old<TO>12<TYPE>DWORD", std::nullopt},
        {"SETKEYVALUE:HKEY_CURRENT_USER\\S<VALUE>Old<TO>", std::nullopt},
    };
    for (const Case& c : cases) {
        const StatementParse p = ParseRegistryStatement(c.line);
        ASSERT_TRUE(p.statement) << c.line << ": " << p.problem;
        EXPECT_EQ(p.statement->exact, c.exact) << c.line;
    }
}

TEST(RegistryStatementParse, BadStatementsAreRefusedWithAReason) {
    // Refused: an unknown kind; a root with no subkey or with a trailing backslash; a missing
    // <VALUE> or <TO>; the QWORD type word; <USING>. For typed values, an odd digit count, a
    // non-hex digit, a blank between pairs, an empty, non-numeric or negative type number, HEX
    // without brackets, and any condition are also refused.
    for (const char* line :
         {"ERASE:HKEY_CURRENT_USER\\S", "DELETEKEY:HKEY_CURRENT_USER",
          "DELETEKEY:HKEY_CURRENT_USER\\", "CREATEKEY:", "DELETEVALUE:HKEY_USERS\\S",
          "SETKEYVALUE:HKEY_USERS\\S<VALUE>V", "SETKEYVALUE:S<VALUE>V<TO>1<TYPE>QWORD",
          "SETKEYVALUE:S<VALUE>V<TO>1<IF>x<USING>C:\\f.txt",
          // Typed values: hex digit pairs only, a type number, and no condition.
          "SETKEYVALUE:S<VALUE>V<TO>ABC<TYPE>HEX(3)", "SETKEYVALUE:S<VALUE>V<TO>0G<TYPE>HEX(3)",
          "SETKEYVALUE:S<VALUE>V<TO>01 02<TYPE>HEX(3)", "SETKEYVALUE:S<VALUE>V<TO>01<TYPE>HEX()",
          "SETKEYVALUE:S<VALUE>V<TO>01<TYPE>HEX(x)", "SETKEYVALUE:S<VALUE>V<TO>01<TYPE>HEX(-3)",
          "SETKEYVALUE:S<VALUE>V<TO>01<TYPE>HEX",
          "SETKEYVALUE:S<VALUE>V<TO>01<TYPE>HEX(3)<IF><EXIST>"}) {
        const StatementParse p = ParseRegistryStatement(line);
        EXPECT_FALSE(p.statement) << line;
        // Every refusal carries a non-empty reason for the reader to report.
        EXPECT_FALSE(p.problem.empty()) << line;
    }
}

TEST(RegistryStatementParse, RecognisesTheProductsOwnEntry) {
    // A DELETEKEY of a subkey under the current user's Uninstall key counts, even when the subkey
    // name has a space ("T 1").
    const auto entry = ParseRegistryStatement(
        "DELETEKEY:HKEY_CURRENT_USER\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\T "
        "1");
    ASSERT_TRUE(entry.statement);
    EXPECT_TRUE(entry.statement->IsUninstallEntryDelete());
    // None of these count: deleting the Uninstall key itself, a CREATEKEY of an entry, or the same
    // path under HKEY_CLASSES_ROOT.
    for (const char* other :
         {"DELETEKEY:HKEY_CURRENT_USER\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL",
          "CREATEKEY:HKEY_LOCAL_"
          "MACHINE\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\T",
          "DELETEKEY:HKEY_CLASSES_"
          "ROOT\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\T"}) {
        const auto s = ParseRegistryStatement(other);
        ASSERT_TRUE(s.statement) << other;
        EXPECT_FALSE(s.statement->IsUninstallEntryDelete()) << other;
    }
}

} // namespace
} // namespace qvl::uninstaller

namespace qvl::uninstaller {
namespace {

TEST(RegistrationList, PathsWithTheirBitness) {
    // Blank lines are skipped and paths trimmed. "relative.dll" is dropped because it is not a
    // full path. The <64BIT> marker is matched without regard to case and removed from the path. A
    // last line without CRLF is still read.
    const auto list = ReadRegistrationList("C:\\Windows\\System32\\a.dll<64BIT>\r\n"
                                           "\r\n"
                                           "  C:\\Windows\\SysWOW64\\b.ocx \r\n"
                                           "relative.dll\r\n"
                                           "C:\\Windows\\System32\\c.dll<64bit>");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].path, "C:\\Windows\\System32\\a.dll");
    EXPECT_TRUE(list[0].is64Bit);
    EXPECT_EQ(list[1].path, "C:\\Windows\\SysWOW64\\b.ocx");
    EXPECT_FALSE(list[1].is64Bit);
    // c.dll is the third kept entry because the blank line and relative.dll left no entries.
    EXPECT_TRUE(list[2].is64Bit);
}

} // namespace
} // namespace qvl::uninstaller
