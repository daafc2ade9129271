/*
 * Checks the parts that decide what a wildcard item copies and where. PlanWildcardCopy splits a
 * source name and target into a match pattern, a recursion flag and a destination folder.
 * WildcardFolderOrder sets the order in which the source folder and its subfolders are visited,
 * and SubfolderPart gives each folder's path relative to the source. WildcardPatternTakes decides
 * which file names the pattern accepts.
 */
#include "setup/engine/copy_wildcard.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

TEST(WildcardCopy, PlansPatternAndDestination) {
    struct Row {
        const char* sourceName;
        const char* target;
        const char* targetName;
        bool recursive;
        const char* pattern;
        const char* destination;
    };
    // A "<RECURSIVE>" suffix in any letter case sets recursive and is stripped from the pattern. A
    // target whose own name holds a wildcard is dropped, leaving its parent as the destination;
    // otherwise the whole target is the destination, without a trailing backslash.
    const Row rows[] = {
        {"*.txt", "C:\\App\\*.txt", "*.txt", false, "*.txt", "C:\\App"},
        {"*.*<RECURSIVE>", "C:\\App\\Data", "Data", true, "*.*", "C:\\App\\Data"},
        {"*.dll<recursive>", "C:\\App\\Bin\\", "", true, "*.dll", "C:\\App\\Bin"},
        {"a*.ini", "C:\\App\\*.*", "*.*", false, "a*.ini", "C:\\App"},
    };
    for (const Row& row : rows) {
        WildcardPlan plan = PlanWildcardCopy(row.sourceName, row.target, row.targetName);
        EXPECT_EQ(plan.recursive, row.recursive) << row.sourceName;
        EXPECT_EQ(plan.pattern, row.pattern) << row.sourceName;
        EXPECT_EQ(plan.destinationFolder, row.destination) << row.sourceName;
    }
}

TEST(WildcardCopy, FoldersInAscendingOrderIgnoringCaseSourceFirst) {
    std::vector<std::string> order = WildcardFolderOrder(
        "C:\\src", {"C:\\src\\b", "C:\\src\\A", "C:\\src\\a\\z", "C:\\src\\B\\c", "C:\\src\\a\\Y"});
    EXPECT_EQ(order, (std::vector<std::string>{"C:\\src", "C:\\src\\A", "C:\\src\\a\\Y",
                                               "C:\\src\\a\\z", "C:\\src\\b", "C:\\src\\B\\c"}));
    // The relative part keeps its leading backslash and is empty for the source folder itself.
    EXPECT_EQ(SubfolderPart("C:\\src\\a\\Y", "C:\\src"), "\\a\\Y");
    EXPECT_EQ(SubfolderPart("C:\\src", "C:\\src"), "");
}

TEST(WildcardCopy, PatternMatching) {
    struct Row {
        const char* pattern;
        const char* name;
        bool taken;
    };
    // The name is 200 'a's with no 'b'. Against a pattern with many stars it can never match, but
    // a naive backtracking matcher would try a very large number of splits.
    static const std::string longName(200, 'a');
    // "*.*" also takes a name without a dot, and case is ignored. "*.txt" takes "a.txt.bak" but
    // not "a.tx" or "txt". "?" stands for exactly one character.
    const Row rows[] = {
        {"*.*", "README", true},
        {"*.*", "a.txt", true},
        {"*.txt", "A.TXT", true},
        {"*.txt", "a.txt.bak", true},
        {"*.txt", "a.tx", false},
        {"*.txt", "txt", false},
        {"a*.ini", "abc.ini", true},
        {"a*.ini", "b.ini", false},
        {"?.dll", "x.dll", true},
        {"?.dll", "xy.dll", false},
        {"*a*a*a*a*a*a*a*b", longName.c_str(), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WildcardPatternTakes(row.pattern, row.name), row.taken)
            << row.pattern << " / " << row.name;
}

} // namespace
} // namespace qvl
