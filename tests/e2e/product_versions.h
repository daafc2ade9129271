#pragma once
// Versions of one product as packages, for the tests that install a version and then
// upgrade it: each package carries tool.txt and data.txt in its "product" folder, installs
// them into the program folder and keeps its log.

#include <windows.h>

#include <string>

namespace qvl::test {

// Forgets an earlier run's versions 1.0 and 2.0 of the product, so that the same prefix can
// run a test again.
void ForgetEarlierRuns(const std::string& product);
// A folder to install the product into that no earlier run used; the product is forgotten.
std::string FreshTarget(const std::string& product);

struct ProductVersion {
    std::string folder; // the package
    std::string log;    // the install log, kept beside QVLset.dat

    // version "1.0" is a first version; any other upgrades "<product> 1.0".
    ProductVersion(const std::string& product, const std::string& version, const std::string& type,
                   const std::string& installLines, const std::string& sections);

    // Statements added at the top of a section the definition has, e.g. "MISCELLANEOUS".
    void AddStatements(const std::string& section, const std::string& lines) const;

    // Runs setup with the package and the switches; its exit code.
    DWORD Run(const std::string& switches) const;
    // /QUIET into the folder.
    DWORD InstallInto(const std::string& target) const;
};

} // namespace qvl::test
