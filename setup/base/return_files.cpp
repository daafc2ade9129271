/*
 * Builds the texts of the files left for the calling program, and the list of temporary support
 * files to remove.
 */
#include "setup/base/return_files.h"

#include "setup/base/run_state.h"

namespace qvl {

std::string ReturnErrorText(const std::string& reason) {
    return reason + "\r\n";
}

std::string UpgradeReturnText(const std::string& installType, const std::string& declaredType,
                              bool rebootSetting) {
    std::string text;
    // A Patch install writes PATCH only when also declared Patch and UPGRADE otherwise; any other
    // install type writes no first line, so the reboot digit stands alone.
    if (installType == kTypePatch) text += declaredType == kTypePatch ? "PATCH\r\n" : "UPGRADE\r\n";
    text += rebootSetting ? "1\r\n" : "0\r\n";
    return text;
}

std::vector<std::string> TempSupportFiles(const std::string& uninstallerName,
                                          bool includeAnimationGif) {
    std::vector<std::string> files;
    if (includeAnimationGif) files.push_back("QVLTICA5.GIF");
    for (const char* name : {"QVLAnimSupport.exe", "QVLIU.EXE", "QVLTEMP.GIF"})
        files.push_back(name);
    // An empty name would delete nothing useful; never the temp folder itself.
    if (!uninstallerName.empty()) files.push_back(uninstallerName);
    return files;
}

} // namespace qvl
