/*
 * Tests CheckFolderText and FolderTextRefusal. CheckFolderText turns an install folder as typed
 * into a FolderTextCheck, which is a problem kind together with the offending piece of text.
 * FolderTextRefusal turns a failed check into the message shown to the user and a separate
 * silent-mode text. The table gives each input with its expected verdict and with the length of
 * the longest name setup will write inside that folder.
 */
#include "setup/ui/folder_text_check.h"
#include "setup/ui/install_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvl {
namespace {

using P = FolderTextProblem;

struct FolderTextRow {
    std::string text;
    FolderTextCheck verdict;
    // The default is kShortestRoomBelow, so most rows test against the default length limit.
    size_t longestNameInside = kShortestRoomBelow;
};

// A drive path of exactly `length` characters.
std::string PathOfLength(size_t length) {
    // length must be at least the prefix's 8 characters. The rest of the path is filled with 'a'
    // so that it reaches exactly that length.
    std::string path = "C:\\Apps\\";
    return path + std::string(length - path.size(), 'a');
}

TEST(FolderText, OnlyFullPathsWithNamesWindowsKeepsAreAccepted) {
    // A FolderTextCheck made by default stands for an accepted folder.
    const FolderTextCheck ok;
    // A path of exactly limit characters is accepted and one of limit + 1 is refused. Passing 30
    // as the longest name lowers the limit to 228: the rows at limit - 18 (228) and limit - 17
    // (229) check this, and the refusal test below reports the same 228.
    const size_t limit = kLongestPath - 1 - kShortestRoomBelow; // 246
    // Each row shows only one problem. Where several apply, the character check comes first:
    // \\.\C:\Apps reports ":" rather than the relative name ".". Device names are matched on the
    // part before the first dot, with trailing blanks ignored, so "nul .txt" is refused while
    // COM10, CONSOLE and nul-not pass.
    const std::vector<FolderTextRow> rows = {
        // Accepted, with the blanks and final backslashes the windows hand over.
        {"C:\\Program Files\\App", ok},
        {"D:\\x", ok},
        {" d:\\Tools\\App\\ ", ok},
        {"\\\\server\\share\\App", ok},
        {"\\\\server\\share\\App\\", ok},
        {"C:\\Apps\\ Leading Blank\\.hidden\\a.b", ok},
        {"C:\\Apps\\CONSOLE\\COM10\\LPT\\nul-not\\connection.txt", ok},
        {PathOfLength(limit), ok},
        {PathOfLength(limit - 18), ok, 30},
        // Nothing to install to.
        {"", {P::Empty, ""}},
        {"   ", {P::Empty, ""}},
        {" \\ ", {P::Empty, ""}},
        // Relative: below the current folder, the current drive's root or its current folder.
        {"MyApp", {P::NotFullPath, ""}},
        {"Apps\\MyApp", {P::NotFullPath, ""}},
        {"C:foo", {P::NotFullPath, ""}},
        {"C:foo\\bar", {P::NotFullPath, ""}},
        {"\\foo", {P::NotFullPath, ""}},
        {"1:\\foo", {P::NotFullPath, ""}},
        // Roots of drives and shares.
        {"C:\\", {P::Root, ""}},
        {"C:", {P::Root, ""}},
        {"C:\\\\", {P::Root, ""}},
        {"\\\\server\\share", {P::Root, ""}},
        {"\\\\server\\share\\", {P::Root, ""}},
        {"\\\\server", {P::Root, ""}},
        {"\\\\server\\", {P::Root, ""}},
        // Characters no name carries; "/" is not taken for a separator.
        {"C:\\Apps\\a<b", {P::InvalidCharacter, "<"}},
        {"C:\\Apps\\a>b", {P::InvalidCharacter, ">"}},
        {"C:\\Apps\\a\"b", {P::InvalidCharacter, "\""}},
        {"C:\\Apps\\a|b", {P::InvalidCharacter, "|"}},
        {"C:\\Apps\\a?b", {P::InvalidCharacter, "?"}},
        {"C:\\Apps\\a*", {P::InvalidCharacter, "*"}},
        {"C:\\Apps\\file.txt:stream", {P::InvalidCharacter, ":"}},
        {"C:/Apps/App", {P::InvalidCharacter, "/"}},
        {"C:\\Apps\\a\tb", {P::InvalidCharacter, "\t"}},
        {"C:\\Apps\\a\x1f"
         "b",
         {P::InvalidCharacter, "\x1f"}},
        {"\\\\?\\C:\\Apps", {P::InvalidCharacter, "?"}},
        {"\\\\.\\C:\\Apps", {P::InvalidCharacter, ":"}},
        // Device names as any name, with any extension, in any case.
        {"C:\\Apps\\nul.txt", {P::ReservedName, "nul.txt"}},
        {"C:\\con\\x", {P::ReservedName, "con"}},
        {"C:\\Apps\\PRN", {P::ReservedName, "PRN"}},
        {"C:\\Apps\\Aux.tar.gz", {P::ReservedName, "Aux.tar.gz"}},
        {"C:\\Apps\\com1", {P::ReservedName, "com1"}},
        {"C:\\Apps\\COM9\\x", {P::ReservedName, "COM9"}},
        {"C:\\Apps\\lpt1.log", {P::ReservedName, "lpt1.log"}},
        {"C:\\Apps\\LPT9", {P::ReservedName, "LPT9"}},
        {"C:\\Apps\\nul .txt", {P::ReservedName, "nul .txt"}},
        {"\\\\server\\share\\NUL", {P::ReservedName, "NUL"}},
        // Names Windows would cut short, steps to other folders, empty names.
        {"C:\\App.", {P::BadNameEnd, "App."}},
        {"C:\\App \\x", {P::BadNameEnd, "App "}},
        {"C:\\Apps\\App...", {P::BadNameEnd, "App..."}},
        {"C:\\Apps\\.\\App", {P::RelativeName, "."}},
        {"C:\\Apps\\..\\Windows", {P::RelativeName, ".."}},
        {"C:\\..", {P::RelativeName, ".."}},
        {"\\\\.\\pipe\\x", {P::RelativeName, "."}},
        {"C:\\Apps\\\\App", {P::EmptyName, ""}},
        {"\\\\\\server\\share\\App", {P::EmptyName, ""}},
        // A folder leaves room below it for the longest name setup writes into it.
        {PathOfLength(limit + 1), {P::TooLong, ""}},
        {PathOfLength(limit - 17), {P::TooLong, ""}, 30},
        {PathOfLength(300), {P::TooLong, ""}},
    };
    // The failure message prints both the text and the longest-name length, because either one can
    // change the verdict.
    for (const FolderTextRow& row : rows)
        EXPECT_EQ(CheckFolderText(row.text, row.longestNameInside), row.verdict)
            << "\"" << row.text << "\" with " << row.longestNameInside;
}

TEST(FolderText, RefusalNamesTheProblemAndTheFolderAsGiven) {
    // An accepted folder gives an empty result, even with the trailing backslash.
    EXPECT_FALSE(FolderTextRefusal("C:\\Program Files\\App\\", 12));
    // The blanks around the input are trimmed before the folder is quoted in both texts.
    const auto root = FolderTextRefusal(" C:\\ ", 12);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text, "Error: The folder C:\\ is the root of a drive or of a network share, "
                          "not a folder on it.  Please choose another folder.");
    EXPECT_EQ(root->silentReturnText,
              "The installation folder is the root of a drive or of a network share, not a folder "
              "on it. Folder location is: C:\\");
    const auto device = FolderTextRefusal("C:\\Apps\\nul.txt", 12);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->silentReturnText,
              "The installation folder holds the name \"nul.txt\", which Windows keeps for a "
              "device. Folder location is: C:\\Apps\\nul.txt");
    const auto tooLong = FolderTextRefusal(PathOfLength(240), 30);
    ASSERT_TRUE(tooLong);
    // The 240-character path is checked against the 228 limit that comes from a longest inside
    // name of 30.
    EXPECT_NE(tooLong->text.find("is 240 characters long; at most 228 "), std::string::npos)
        << tooLong->text;
    // An empty text keeps its own notice.
    EXPECT_EQ(FolderTextRefusal("  ", 12), Report::Notice(kNoFolderSelectedText));
}

} // namespace
} // namespace qvl
