/*
 * Builds installable packages for versions of one product and runs setup on them. The constructor
 * writes QVLset.dat and the product's two files into a fresh package folder. AddStatements
 * rewrites that same QVLset.dat, so it must be called after construction and before Run or
 * InstallInto. Those two only start setup on the package and wait for its exit code.
 * ForgetEarlierRuns and FreshTarget let a test be run again: they clear the product's version 1.0
 * and 2.0 entries, and FreshTarget names a folder no earlier run used.
 */
#include "product_versions.h"

#include <algorithm>
#include <optional>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"

#include <gtest/gtest.h>

namespace qvl::test {

void ForgetEarlierRuns(const std::string& product) {
    for (const char* version : {" 1.0", " 2.0"})
        ForgetArpEntry(product + version);
}

std::string FreshTarget(const std::string& product) {
    ForgetEarlierRuns(product);
    // "Here" and the tick count keep this folder apart from the product's name and from earlier
    // runs.
    return WorkFolder() + "\\" + product + " Here " + std::to_string(GetTickCount64());
}

ProductVersion::ProductVersion(const std::string& product, const std::string& version,
                               const std::string& type, const std::string& installLines,
                               const std::string& sections) {
    folder = MakePackage("lifecycle", std::nullopt);
    CreateDirectoryA((folder + "\\product").c_str(), nullptr);
    // Each file's text includes the version, so a test can tell from the installed file which
    // version wrote it.
    WriteTextFile(folder + "\\product\\tool.txt", "tool " + version + "\r\n");
    WriteTextFile(folder + "\\product\\data.txt", "default data " + version + "\r\n");
    WriteTextFile(folder + "\\QVLset.dat",
                  "<PROGRAMINFO>\r\nNAME:" + product + "\r\nVERSION:" + version +
                      "\r\nTYPE:" + type + "\r\n" +
                      (version == "1.0" ? "" : "UPGRADETHIS:" + product + " 1.0\r\n") +
                      "</PROGRAMINFO>\r\n<MISCELLANEOUS>\r\nKEEPLOGFILE:1\r\n"
                      "</MISCELLANEOUS>\r\n<INSTALL>\r\n"
                      "product\\tool.txt<TO><PROGRAMFOLDER>\r\n"
                      "product\\data.txt<TO><PROGRAMFOLDER>\r\n" +
                      installLines + "</INSTALL>\r\n" + sections);
    std::string file = product;
    // For example, "Quiet Windows" gives "Install Log-QuietWindows.txt" in the package folder.
    std::erase(file, ' ');
    log = folder + "\\Install Log-" + file + ".txt";
}

void ProductVersion::AddStatements(const std::string& section, const std::string& lines) const {
    std::string definition = ReadTextFile(folder + "\\QVLset.dat").value_or("");
    const std::string start = "<" + section + ">\r\n";
    // Only the first opening tag counts. When it is missing, the ASSERT returns from this function
    // before the file is rewritten.
    const size_t at = definition.find(start);
    ASSERT_NE(at, std::string::npos) << "no section " << section;
    // Inserted right after the opening line, so the new lines come before the section's existing
    // statements.
    definition.insert(at + start.size(), lines);
    WriteTextFile(folder + "\\QVLset.dat", definition);
}

DWORD ProductVersion::Run(const std::string& switches) const {
    SetupRun run(folder, "\"" + folder + "\\QVLset.dat\" " + switches);
    EXPECT_TRUE(run.Started());
    // Setup that gives no exit code within 120 seconds yields 0xFFFFFFFF.
    return run.WaitForExit(120s).value_or(0xFFFFFFFF);
}

DWORD ProductVersion::InstallInto(const std::string& target) const {
    return Run("/QUIET \"/DIR=" + target + "\"");
}

} // namespace qvl::test
