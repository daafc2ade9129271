/*
 * Writes one link file from a LinkFileRequest. WriteLinkFile sends web targets to a plain
 * internet-shortcut text file and all other targets to CreateShellLink. The link's number fields
 * are converted from text through LinkNumber.
 */
#include "setup/steps/links_shell_link.h"

#include "setup/base/text.h"
#include "setup/definition/conversions.h"

#include <cmath>

namespace qvl {

namespace {

// A number field of a link line; text that is no number counts as 0.
int32_t LinkNumber(std::string_view text, int32_t otherwise) {
    const std::optional<double> number = Number(text);
    // Blank text is refused even when Number accepts it. Any failure gives the caller's default: 0
    // for the icon index, 5 for the show command.
    if (!number || text::Trim(text).empty()) return otherwise;
    const double rounded = RoundHalfEven(*number);
    // The test is written as a negated range so that NaN also falls back to the default.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return otherwise;
    return static_cast<int32_t>(rounded);
}

} // namespace

bool IsWebLinkTarget(std::string_view target) {
    // A target shorter than four characters is compared whole, so "ww" is not a web link.
    const std::string head = text::Upper(target.substr(0, 4));
    return head == "HTTP" || head == "WWW.";
}

bool CreateShellLink(ShellLinks& links, const std::string& linkFile, const std::string& exeFile,
                     std::string workDir, const std::string& exeArgs, const std::string& iconFile,
                     int32_t iconIdx, int32_t showCmd) {
    if (linkFile.empty() || exeFile.empty()) return false;
    // With no backslash, rfind gives npos and npos + 1 wraps to 0, so the whole name is used.
    std::string description = linkFile.substr(linkFile.rfind('\\') + 1);
    // The name is cut at its first ".LNK", in any case: "Tool.lnk" gives the description "Tool".
    if (const size_t lnk = text::Upper(description).find(".LNK"); lnk != std::string::npos)
        description.resize(lnk);
    if (workDir.empty()) {
        // The target's folder, by its last backslash: a folder named like the file (C:\Tool\Tool)
        // must not cut the path at the first match.
        const size_t slash = exeFile.rfind('\\');
        // A target with no backslash, or with only a leading one, becomes its own working folder.
        workDir = slash == std::string::npos || slash == 0 ? exeFile : exeFile.substr(0, slash);
    }
    const ShellLinkFields fields{exeFile, workDir,     exeArgs, iconFile,
                                 iconIdx, description, showCmd};
    return links.SaveShellLink(linkFile, fields) == winerr::kSuccess;
}

std::string InternetShortcutText(const std::string& url, const std::string& iconIndex,
                                 const std::string& iconFile) {
    std::string text = "[InternetShortcut]\r\nURL=" + url + "\r\n";
    if (!iconIndex.empty()) text += "IconIndex=" + iconIndex + "\r\n";
    if (!iconFile.empty()) text += "IconFile=" + iconFile + "\r\n";
    return text;
}

WinError WriteLinkFile(FileSystem& files, ShellLinks& links, const LinkFileRequest& request) {
    if (request.isWeb)
        return files.WriteText(
            request.linkPath,
            InternetShortcutText(request.target, request.iconIndex, request.iconFile));
    const bool saved = CreateShellLink(
        links, request.linkPath, request.target, request.workingFolder, request.arguments,
        request.iconFile, LinkNumber(request.iconIndex, 0), LinkNumber(request.showCommand, 5));
    // CreateShellLink reports only success or failure, so every shell-link failure maps to
    // kInvalidFunction.
    return saved ? winerr::kSuccess : winerr::kInvalidFunction;
}

} // namespace qvl
