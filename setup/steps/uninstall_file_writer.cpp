// Builds QVLun.dat line by line in the fixed order its readers expect.

#include "setup/steps/uninstall_file.h"

#include "setup/base/text.h"

#include <string>

namespace qvl {
namespace {

// Length of the star lines; box lines are padded to it.
constexpr std::size_t kBoxWidth = 64;

class Lines {
  public:
    void Add(const std::string& line) { text_ += line + "\r\n"; }
    void AddAll(const std::vector<std::string>& entries) {
        for (const auto& entry : entries)
            AddEntry(entry);
    }
    void AddReversed(const std::vector<std::string>& entries) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            AddEntry(*it);
    }
    // Writes the opening tag, the entries, the closing tag and a blank line, the same shape the
    // fixed sections write.
    void Block(const std::string& tag, const std::vector<std::string>& lines) {
        Add("<" + tag + ">");
        AddAll(lines);
        Add("</" + tag + ">");
        Add("");
    }
    std::string Text() && { return std::move(text_); }

  private:
    // One entry is one line: a line break in a restored registry value must not become a
    // statement of its own for the uninstaller, so the entry ends there.
    void AddEntry(const std::string& entry) { Add(entry.substr(0, entry.find_first_of("\r\n"))); }

    std::string text_;
};

// A box line: padded to the box width and closed by "*"; a text that leaves
// no room still gets one blank before the closing star.
std::string BoxLine(const std::string& text) {
    if (text.size() >= kBoxWidth) return text + " *";
    // Example: "*For App" has 8 characters, so 55 blanks follow and the star lands at column 64.
    return text + std::string(kBoxWidth - 1 - text.size(), ' ') + "*";
}

bool IsPatch(const std::string& type) {
    return type == "Patch";
}

// Gives 0 unless both the install and Windows are 64-bit. Otherwise it gives 1 when the registry
// is handled as 64-bit too, else 2, which is the range the reader accepts.
int SixtyFourBitMode(const UninstallFileInput& in) {
    if (!in.installAs64Bit || !in.is64BitWindows) return 0;
    return in.processRegistryAs64Bit ? 1 : 2;
}

// Every header line starts with '*', which the reader passes over outside sections. The third line
// is padded by a fixed 15 blanks rather than by BoxLine.
void AddHeader(Lines& out, const UninstallFileInput& in, const std::string& displayName) {
    const std::string stars(kBoxWidth, '*');
    out.Add(stars);
    out.Add(BoxLine("*UNINSTALL DEFINITION FILE"));
    out.Add(BoxLine("*For " + displayName));
    out.Add("*(Created with QVL Setup " + in.setupVersion + " - " + kMakerWebAddress + ")" +
            std::string(15, ' ') + "*");
    out.Add(stars);
    out.Add("");
}

void AddProgramInfo(Lines& out, const UninstallFileInput& in) {
    out.Add("<PROGRAMINFO>");
    out.Add("NAME:" + in.name);
    out.Add("VERSION:" + std::string(text::Trim(in.version)));
    out.Add("TYPE:" + in.declaredType);
    out.Add(std::string("MANUALUNINSTALLSUPPORT:") + (in.uninstallerName.empty() ? "NO" : "YES"));
    // The program folder is marked for removal when this install made it or when an upgrade went
    // into the previous folder.
    const bool removeFolder = in.programPathMade || in.upgradeIntoSameFolder;
    out.Add(std::string("REMPROGFOLDER:") + (removeFolder ? "1" : "0"));
    if (in.upgradeIntoSameFolder) out.Add("OLDREMOVEDSAMEFOLDER:1");
    out.Add(std::string("ADMINREQ:") + (in.installScope == 1 ? "1" : "0"));
    out.Add("64BITMODE:" + std::to_string(SixtyFourBitMode(in)));
    out.Add("</PROGRAMINFO>");
    out.Add("");
}

void AddMiscellaneous(Lines& out, const UninstallFileInput& in) {
    out.Add("<MISCELLANEOUS>");
    out.Add("LANGUAGE:" + std::to_string(in.languageBase));
    if (in.overwriteFolderNumber)
        out.Add("OVFOLDERNUM:" + std::to_string(*in.overwriteFolderNumber));
    if (in.systemBackupFolderNumber) {
        out.Add("SFBFOLDERNUM:" + std::to_string(*in.systemBackupFolderNumber));
    }
    // Written only when both the run type and the declared type are exactly "Patch"; the reader
    // requires a full path here.
    if (IsPatch(in.installType) && IsPatch(in.declaredType)) {
        out.Add("ADDEDAUTORUNUNINSTALLTO:" + in.patchedUninstallFile);
    }
    if (in.autoKeepExtraFiles) out.Add("AUTOKEEPEXTRAFILES:1");
    if (!in.mainProgram.empty()) out.Add("MAINPROG:" + in.mainProgram);
    out.Add(std::string("REQUIRESELEVATEDADMIN:") + (in.requiresElevatedAdmin ? "1" : "0"));
    out.Add("UNINSTALLSHELLREFRESH:" + std::to_string(in.uninstallShellRefresh));
    if (in.noVirtualStoreProcess) out.Add("NOVIRTUALSTOREPROCESS:1");
    out.Add("</MISCELLANEOUS>");
    out.Add("");
}

// Writes the installed files newest first, then the uninstaller itself unless this is a patch,
// then the listed extras, then the made folders.
void AddUninstallFiles(Lines& out, const UninstallFileInput& in) {
    out.Add("<UNINSTALLFILES>");
    out.AddReversed(in.installedFiles);
    if (!IsPatch(in.declaredType) && !in.uninstallerName.empty()) out.Add(in.uninstallerPath);
    out.AddAll(in.uninstallFileList);
    out.AddReversed(in.createdFolders); // inner folders before the folders holding them
    out.Add("</UNINSTALLFILES>");
    out.Add("");
}

void AddRegistry(Lines& out, const UninstallFileInput& in) {
    out.Add("<REGISTRY>");
    // Statements taken over from the earlier installation come before this install's own.
    out.AddAll(in.oldRegistryStatements);
    out.AddAll(in.uninstallRegistry);
    out.Add("</REGISTRY>");
    out.Add("");
}

} // namespace

std::string UninstallFileText(const UninstallFileInput& in) {
    // Name and version are joined as they are, without a blank, for both the header and the end
    // line.
    const std::string displayName = in.name + in.version;
    Lines out;
    AddHeader(out, in, displayName);
    AddProgramInfo(out, in);
    AddMiscellaneous(out, in);
    AddUninstallFiles(out, in);
    AddRegistry(out, in);
    if (!in.uninstallPrograms.empty()) out.Block("RUNPROGRAMS", in.uninstallPrograms);
    if (!in.madeProgramFolders.empty()) out.Block("REMOVEPROGRAMFOLDERS", in.madeProgramFolders);
    // Begins with "*****END", the mark the reader takes as the file's end.
    out.Add("*****END OF UNINSTALL DEFINITION FILE FOR " + displayName + "*****");
    return std::move(out).Text();
}

// Tries QVLun.dat, then QVLun1.dat, QVLun2.dat and so on, stopping at the first name whose
// attributes cannot be read. If QVLun.dat exists and QVLun1.dat does not, the answer is
// QVLun1.dat. After QVLun999.dat the search stops and returns that name whether or not it exists.
std::string GetUninstallFilePath(FileSystem& files, const std::string& installFolder) {
    constexpr int kLastCandidate = 999;
    std::string candidate = installFolder + "\\QVLun.dat";
    for (int n = 1; files.GetAttributes(candidate).error == winerr::kSuccess; ++n) {
        candidate = installFolder + "\\QVLun" + std::to_string(n) + ".dat";
        if (n == kLastCandidate) break;
    }
    return candidate;
}

WinError WriteUninstallFile(FileSystem& files, const std::string& path,
                            const UninstallFileInput& input) {
    // A file left from before may be read-only and hidden, as this function leaves it, so its
    // attributes are cleared before it is written over.
    if (files.GetAttributes(path).error == winerr::kSuccess) {
        files.SetAttributes(path, fileattr::kNormal);
    }
    if (const WinError error = files.WriteText(path, UninstallFileText(input))) return error;
    return files.SetAttributes(path, fileattr::kHidden | fileattr::kReadOnly);
}

} // namespace qvl
