/*
 * Creates the product's shortcut and web links. CreateLinks hands each link to a LinkPlacer, which
 * swaps an uninstaller target for the real uninstaller, checks the target, resolves the location
 * keyword to a folder, and creates missing folders. It then writes the .lnk or .url file, lists it
 * for the uninstaller and journals what it creates. Errors are remembered rather than stopping the
 * loop, and one user notice is chosen at the end.
 */
#include "setup/steps/links.h"

#include "setup/base/file_helpers.h"
#include "setup/base/text.h"
#include "setup/steps/links_shell_link.h"

#include <exception>
#include <vector>

namespace qvl {

namespace {

bool IsPatch(const RunState& run) {
    return run.installType == kTypePatch && run.declaredType == kTypePatch;
}

// keepAtLeast stops the path from shrinking to that length: with 1, a lone "\" stays.
void DropOneTrailingBackslash(std::string& path, size_t keepAtLeast) {
    if (path.size() > keepAtLeast && path.back() == '\\') path.pop_back();
}

// Holds the step context and whether any link failed; each Place call handles one link from start
// to finish.
class LinkPlacer {
  public:
    explicit LinkPlacer(LinkStepContext& context) : c_(context) {}

    void Place(LinkItem item);
    bool AnyError() const { return error_; }

  private:
    void Timed(const std::string& text) { c_.log.LogStep(text); }
    // Errors are logged like steps but also set the flag that makes CreateLinks show a notice.
    void Error(const std::string& text) {
        error_ = true;
        Timed(text);
    }
    // False when the item must not be created.
    bool TakeUninstallerTarget(LinkItem& item, bool& declined);
    // The levels of folder that do not exist yet, shallowest first.
    std::vector<std::string> MissingLevels(std::string folder) {
        std::vector<std::string> missing;
        // Stops at the first level that exists or when no backslash is left.
        while (!folder.empty() && !FolderExists(c_.files, folder)) {
            missing.insert(missing.begin(), folder);
            const size_t slash = folder.rfind('\\');
            if (slash == std::string::npos) break;
            folder.resize(slash);
        }
        return missing;
    }
    std::string FolderFor(const LinkItem& item, const LocationScan& scan, bool uninstallLink);
    void Write(const LinkItem& item, const std::string& linkPath, bool web);

    LinkStepContext& c_;
    bool error_ = false;
};

bool LinkPlacer::TakeUninstallerTarget(LinkItem& item, bool& declined) {
    // Returns true both when the target was taken over and when the link was declined; the caller
    // tells them apart by declined.
    if (text::Upper(item.target) != kUninstallProgramTarget) return false;
    Timed(" - Link item points to the Uninstall program");
    if (c_.uninstallerName.empty()) {
        Timed(" - Uninstall support is not enabled so we can't create this link");
        declined = true;
        return true;
    }
    item.target = c_.uninstallerPath;
    item.arguments = c_.uninstallFilePath;
    // An icon that also names kUninstallProgramTarget becomes the uninstaller itself, icon 0.
    if (text::Upper(item.iconFile) == kUninstallProgramTarget) {
        item.iconFile = c_.uninstallerPath;
        item.iconIndex = "0";
    }
    item.showCommand = "5";
    return true;
}

std::string LinkPlacer::FolderFor(const LinkItem& item, const LocationScan& scan,
                                  bool uninstallLink) {
    std::string base, subfolder;
    // A location without a keyword is used as a literal folder path; only keyword locations carry
    // a subfolder.
    if (!scan.keyword) {
        Timed(" - Link is for non-predefined/<&Hx> location");
        base = item.location;
    } else {
        subfolder = scan.subfolder;
        base = KeywordFolder(*scan.keyword, c_.shell, c_.run.windowsFolder);
    }
    DropOneTrailingBackslash(base, 0);
    DropOneTrailingBackslash(subfolder, 1);
    const bool programs = scan.keyword && scan.keyword->box == LinkBox::Programs;
    // A patch's uninstall link to ProgramsALL with no subfolder goes to Programs\<found
    // program>\Installed Updates.
    if (programs && subfolder.empty()) {
        // Never straight into the Programs menu: a folder of the product's own.
        if (uninstallLink && IsPatch(c_.run))
            base += "\\" + c_.foundProgramName + "\\Installed Updates";
        else
            base += "\\" + ProductTitleAsFolder(c_.settings);
    }
    return base + subfolder;
}

void LinkPlacer::Write(const LinkItem& item, const std::string& linkPath, bool web) {
    if (PathExists(c_.files, linkPath)) {
        // Someone else's link: neither touched nor listed for the uninstaller to delete.
        Error(" - Link cannot be created because a link with the same name already exists");
        return;
    }
    Timed(" - Ready to create link");
    WriteLinkFile(c_.files, c_.links,
                  {linkPath, item.target, "", item.arguments, item.iconFile, item.iconIndex,
                   item.showCommand, web});
    // Success is judged by the file existing afterwards, and only then is it journalled for
    // rollback.
    if (PathExists(c_.files, linkPath)) {
        Timed(" - Link created successfully");
        if (c_.journal) c_.journal->Append(undo::LinkPlaced{linkPath});
    } else {
        Error(" - ERROR: The link was supposed to be created, but an error occurred and it was "
              "not.");
    }
    if (!c_.uninstallFileList.Append(linkPath))
        Timed(" - The uninstall file list is full, so the uninstaller will not remove: " +
              linkPath);
}

void LinkPlacer::Place(LinkItem item) {
    c_.log.WriteLogLine("");
    Timed(" - Processing link: " + item.target + "<TO>" + item.location);
    bool declined = false;
    const bool uninstallLink = TakeUninstallerTarget(item, declined);
    const bool web = IsWebLinkTarget(item.target);
    // Web targets are not checked; any other target must exist.
    if (!web && !PathExists(c_.files, item.target)) {
        Error(" - ERROR: Link path is not valid - link not created");
        return;
    }
    Timed(" - Preparing to create link");
    const LocationScan scan = ScanLinkLocation(item.location, c_.boxes, c_.settings);
    for (std::string_view logName : scan.matched)
        Timed(" - Link is for " + std::string(logName));
    if (scan.blocked) declined = true;
    // "<FOLDERNOTFOUND>" in the location is an error; a blocked location or a declined uninstaller
    // link only skips the link.
    const bool notFound = text::Contains(item.location, "<FOLDERNOTFOUND>");
    if (notFound || declined) {
        if (notFound)
            Error(" - Link not created because the <&Hx> location couldn't be located on this "
                  "computer");
        else
            Timed(" - Link not created because the user chose not to allow links to this "
                  "location");
        return;
    }

    const std::string folder = FolderFor(item, scan, uninstallLink);
    if (!FolderExists(c_.files, folder)) {
        Timed(" - Folder does not exist so creating it: " + folder);
        // The missing levels are taken before creating, and each is journalled only if it exists
        // afterwards, so a partial creation journals just what was made.
        const std::vector<std::string> missing = MissingLevels(folder);
        c_.folders.MakeFolderPath(folder, 0, 1, false);
        for (const std::string& level : missing)
            if (c_.journal && FolderExists(c_.files, level))
                c_.journal->Append(undo::FolderMade{level});
        if (!FolderExists(c_.files, folder)) {
            Error(" - ERROR: The link folder could not be created - link not created");
            return;
        }
    }
    // Name "Help" in folder F gives F\Help.url for a web link and F\Help.lnk otherwise.
    const std::string linkPath = folder + "\\" + item.name + (web ? ".url" : ".lnk");
    if (web) c_.settings.forceShellUpdate = true;
    Write(item, linkPath, web);
}

} // namespace

LinksOutcome CreateLinks(LinkStepContext& context, const LinkList& links) {
    LinksOutcome outcome;
    if (links.Empty()) return outcome;
    LinkPlacer placer(context);
    // An exception ends the loop: the remaining links are not placed, the failure is logged, the
    // step failure notice is returned, and the install continues.
    try {
        for (const LinkItem& item : links) {
            placer.Place(item);
            if (context.pumpEvents) context.pumpEvents();
        }
    } catch (const std::exception& failure) {
        context.log.WriteLogLine("**MAJOR LINK ERROR ENCOUNTERED!**");
        context.log.WriteLogLine("ERROR NUMBER: 0");
        context.log.WriteLogLine(std::string("ERROR DESCRIPTION: ") + failure.what());
        context.log.WriteLogLine("");
        context.log.LogStep(" - Link processing suspended - Installation will now continue.");
        outcome.noticeMessage = kMessageLinkStepFailed;
        return outcome;
    }
    if (placer.AnyError()) {
        context.log.WriteLogLine("");
        context.log.LogStep(" - An error occurred trying to set one or more links so show message "
                            "to user and then continue");
        // The error notice is suppressed only on very silent runs that are not patches.
        const bool quiet = context.run.silentLevel == SilentLevel::VerySilent &&
                           context.run.installType != kTypePatch;
        if (!quiet) outcome.noticeMessage = kMessageLinkErrors;
    }
    return outcome;
}

} // namespace qvl
