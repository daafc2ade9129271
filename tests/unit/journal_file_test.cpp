// The journal written to a file as the run works and read back by a later
// run: every kind of entry comes back as it was written, and what a run cut
// short leaves (a half-written last line, a damaged line) is passed over.

#include <gtest/gtest.h>

#include "fakes/fault_injecting_file_system.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_output_files.h"
#include "setup/engine/journal_file.h"
#include "setup/engine/journal_format.h"

#include <variant>

namespace qvl {
namespace {

// Entries compare by their text form (CustomUndo's function is never written).
std::string Text(const undo::Entry& entry) {
    return FormatJournalEntry(entry);
}

// Gives one entry of each kind, with fields chosen to stress the format: a tab, a CR LF and a
// trailing backslash in registry names; a type 3 value with bytes 00 FF 10; an absent previous
// value; a type 3 value with no bytes; both backup flags; and three file roles.
std::vector<undo::Entry> EveryKind() {
    undo::RegistryChange written{undo::RegistryChange::Action::ValueWritten,
                                 0x80000002u,
                                 "Software\\Demo\ttab",
                                 "Value\r\nwith line end\\",
                                 0x100,
                                 undo::RegistryValue{3, {0x00, 0xFF, 0x10}}};
    undo::RegistryChange created{undo::RegistryChange::Action::KeyCreated,
                                 0x80000001u,
                                 "Software\\Demo",
                                 "",
                                 0,
                                 std::nullopt};
    undo::RegistryChange emptyBinary = written;
    emptyBinary.action = undo::RegistryChange::Action::ValueDeleted;
    emptyBinary.previous = undo::RegistryValue{3, {}};
    return {undo::FilePlaced{"C:\\App\\a.exe", undo::FileRole::Product},
            undo::FilePlaced{"C:\\App\\QVLun.dat", undo::FileRole::Support},
            undo::FilePlaced{"C:\\Windows\\x.dll", undo::FileRole::SystemFile},
            undo::FolderMade{"C:\\App\\sub"},
            undo::FileBackedUp{"C:\\App\\b.txt", "C:\\App\\OverwriteFileBackups\\1\\b.txt", true},
            undo::FileBackedUp{"C:\\Windows\\y.dll", "C:\\App\\SystemFileBackups\\1\\y.dll", false},
            undo::FileParkedForRestart{"C:\\App\\c.ex_", "C:\\App\\c.exe"},
            undo::SystemFileRegistered{"C:\\Windows\\z.ocx", true},
            written,
            created,
            emptyBinary,
            undo::LinkPlaced{"C:\\Users\\me\\Desktop\\Demo.lnk"},
            undo::CustomUndo{"restore point", nullptr},
            undo::UserFileSaved{"C:\\Old\\data.txt", "C:\\TEMP\\run\\QVLUpgradeTemp\\1.dat"},
            undo::FolderRemoved{"C:\\Old\\saves"}};
}

TEST(JournalFormat, EveryKindOfEntryReadsBackAsWritten) {
    for (const undo::Entry& entry : EveryKind()) {
        const std::string line = FormatJournalEntry(entry);
        ASSERT_TRUE(line.ends_with("\r\n")) << line;
        // One line: the fields' own tabs and line ends are escaped.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        // ParseJournalEntry takes a line without its CR LF, so the last two characters are cut off
        // first.
        auto read = ParseJournalEntry(line.substr(0, line.size() - 2));
        ASSERT_TRUE(read) << line;
        // The same variant alternative must come back, and formatting it again must give the
        // identical line, which checks every written field.
        EXPECT_EQ(read->index(), entry.index());
        EXPECT_EQ(Text(*read), line);
    }
}

TEST(JournalFormat, DamagedLinesAreNotEntries) {
    // Each of these lines gives no entry, from empty text and an unknown tag to lines whose fields
    // are missing or do not read as their kind.
    for (const char* line : {"", "file", "file\tC:\\a", "file\tC:\\a\t7", "folder\tC:\\a\tx",
                             "backup\tC:\\a\tC:\\b", "registry\t1\t2\tk\tv\t0\t1\t3\t0F0",
                             "registry\t9\t2\tk\tv\t0\t0", "folder\tC:\\a\\q", "nonsense\tC:\\a"})
        EXPECT_FALSE(ParseJournalEntry(line)) << line;
}

struct JournalFileTest : ::testing::Test {
    // An in-memory disk with only drive C:, with output files written into it, so the test can
    // inspect the journal file directly.
    fakes::MemoryFileSystem memory{{"C:"}};
    fakes::MemoryOutputFiles outputs{memory};
    // The product name holds characters that Windows file names cannot contain, but JournalPathFor
    // must still give a path under C:\TEMP.
    const std::string path = JournalPathFor("C:\\TEMP", "Demo: Pro|Edition");

    JournalFileTest() { memory.AddFolder("C:\\TEMP"); }
};

TEST_F(JournalFileTest, EntriesAreInTheFileAsSoonAsTheyAreRecordedAndGoWhenTheRunEnds) {
    JournalFile file(memory, outputs, path);
    EXPECT_FALSE(memory.IsFile(path)); // a run that changes nothing leaves no file
    size_t recorded = 0;
    for (const undo::Entry& entry : EveryKind()) {
        file.Record(entry);
        // Readable at once, as by a later run after this one was ended here.
        EXPECT_EQ(ReadJournalFile(memory, path).entries.size(), ++recorded);
    }
    ReadJournal read = ReadJournalFile(memory, path);
    ASSERT_EQ(read.entries.size(), EveryKind().size());
    for (size_t i = 0; i < read.entries.size(); ++i)
        EXPECT_EQ(Text(read.entries[i]), Text(EveryKind()[i]));
    // The file is not finished: nothing has marked the run as ended yet, which is the same state a
    // run cut short would leave.
    EXPECT_FALSE(read.finished);

    // With the delete succeeding, Discard leaves no file behind.
    file.Discard();
    EXPECT_FALSE(memory.IsFile(path));
}

TEST_F(JournalFileTest, AHalfWrittenLastLineAndADamagedLineArePassedOver) {
    // The file holds the header line, one good entry, a line that is no entry, and a last entry.
    // The last six characters are then cut, so the final line has no line end.
    const std::string whole = std::string(kJournalFileHeader) + "\r\n" +
                              FormatJournalEntry(undo::FolderMade{"C:\\App"}) + "bad\tline\r\n" +
                              FormatJournalEntry(undo::FilePlaced{"C:\\App\\a.exe"});
    // Cut inside the last line: without its line end it may name a shorter path.
    memory.AddFile(path, whole.substr(0, whole.size() - 6));
    ReadJournal read = ReadJournalFile(memory, path);
    // Only the folder entry is read. The cut last line is dropped without being counted, while the
    // damaged line in the middle counts as the one unreadable line.
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(std::get<undo::FolderMade>(read.entries[0]).path, "C:\\App");
    EXPECT_EQ(read.unreadableLines, 1);

    // Without the header as its first line, the file is not taken as a journal at all. The error
    // is kInvalidData, and even the well-formed entry after the bad header is not returned.
    memory.AddFile(path, "not a journal\r\nfolder\tC:\\App\r\n");
    EXPECT_EQ(ReadJournalFile(memory, path).error, winerr::kInvalidData);
    EXPECT_TRUE(ReadJournalFile(memory, path).entries.empty());
}

TEST_F(JournalFileTest, ARunThatEndedButCouldNotDeleteItsJournalSaysSo) {
    fakes::FaultInjectingFileSystem files{memory};
    JournalFile file(files, outputs, path);
    file.Record(undo::FolderMade{"C:\\App"});
    // Only deleting this journal fails, with a sharing violation, so Discard cannot remove the
    // file.
    files.SetFault([this](const fakes::FaultInjectingFileSystem::Call& call) {
        return call.op == "Delete" && call.path == path ? std::optional(winerr::kSharingViolation)
                                                        : std::nullopt;
    });
    file.Discard();
    ASSERT_TRUE(memory.IsFile(path));
    // The file stays but is marked finished, so a later run can tell this run ended and was not
    // cut short.
    EXPECT_TRUE(ReadJournalFile(memory, path).finished);
}

TEST(JournalPath, NamesAreSafeFileNamesAndTellProductsApart) {
    const std::string a = JournalPathFor("C:\\TEMP", "Demo: Pro|Edition");
    const std::string b = JournalPathFor("C:\\TEMP", "Demo* Pro?Edition");
    // Each character a file name cannot hold becomes an underscore, and a dash and further text
    // follow the name.
    EXPECT_TRUE(a.starts_with("C:\\TEMP\\QVLjournal-Demo_ Pro_Edition-"));
    // The two names differ only in characters that get replaced, so the text after the name must
    // still tell the two products apart.
    EXPECT_NE(a, b);
    // Windows compares names without case: so does the journal's name.
    const std::string lower = JournalPathFor("C:\\TEMP", "demo");
    const std::string upper = JournalPathFor("C:\\TEMP", "DEMO");
    // The last 13 characters of the path match for names that differ only in case.
    EXPECT_EQ(lower.substr(lower.size() - 13), upper.substr(upper.size() - 13));
}

} // namespace
} // namespace qvl
