// <INSTALL> and <UPGRADEFILES>: the files to copy and the files an upgrade moves.

#include <optional>
#include <string>
#include <string_view>

#include "setup/definition/conversions.h"
#include "setup/definition/item_line.h"
#include "setup/definition/item_sections.h"

namespace qvl {
namespace {

constexpr const char* kSystemWildcardText =
    "QVLset.dat error: You cannot use multi-file copy lines (i.e. *.*) with files going into the "
    "System folder.  You must list any System files one by one.";

// System files are checked one by one at copy time, so a wildcard may not reach that folder.
bool WildcardIntoSystemFolder(const ItemLine& line, const std::string& systemFolder) {
    // An unknown system folder names no path; it must not match every line.
    const bool systemPath = !systemFolder.empty() && line.Has(text::Upper(systemFolder));
    const bool intoSystem =
        systemPath || line.Has("<SYSTEMFOLDER32BIT>") || line.Has("<SYSTEMFOLDER64BIT>");
    return intoSystem && line.Has("*.");
}

std::string_view AfterLastBackslash(std::string_view path) {
    const std::size_t b = path.rfind('\\');
    return b == text::npos ? path : path.substr(b + 1);
}

// Sources are always relative to the source folder.
std::string SourcePath(const std::string& initCurrentDir, std::string_view s) {
    const bool rooted = !s.empty() && s.front() == '\\';
    return initCurrentDir + (rooted ? "" : "\\") + std::string(s);
}

// A bare folder token, or a folder receiving a wildcard, gets the source's file name.
std::string CompleteTarget(std::string_view target, std::string_view source) {
    std::string_view name = AfterLastBackslash(source);
    const std::size_t recursive = text::Upper(name).find("<RECURSIVE>");
    if (recursive != text::npos && recursive > 0) name = name.substr(0, recursive);

    const std::string_view last = AfterLastBackslash(target);
    const bool bareToken = target.find('\\') == text::npos && last.find('>') != text::npos;
    const bool wildcardIntoFolder = name.find("*.") != text::npos && last.find("*.") == text::npos;
    std::string out(target);
    if (bareToken || wildcardIntoFolder) {
        if (out.empty() || out.back() != '\\') out += '\\';
        out += name;
    }
    return out;
}

std::string_view WithoutLeadingBackslash(std::string_view s) {
    if (!s.empty() && s.front() == '\\') s.remove_prefix(1);
    return s;
}

// "ERRORGENERATE:" and "OVERWRITE:" set a mode for the file lines that follow.
bool ReadMode(const ItemLine& line, std::string_view keyword, double& mode) {
    const std::size_t p = line.Find(keyword);
    if (p == text::npos) return true;
    const std::optional<double> v = Number(line.From(p + keyword.size()));
    if (!v) return false;
    mode = *v;
    return true;
}

} // namespace

bool ReadInstallItems(ItemReadContext& context, ItemLists& lists) {
    auto& items = lists.installItems;
    double errorMode = 1;
    double overwriteMode = 0;
    const bool read = ReadItemLines(context, Block::Install, [&](const ItemLine& line) {
        if (!ReadMode(line, "ERRORGENERATE:", errorMode)) return false;
        if (!ReadMode(line, "OVERWRITE:", overwriteMode)) return false;
        const std::size_t t = line.Find("<TO>");
        if (t == text::npos) return true;
        if (WildcardIntoSystemFolder(line, context.run.systemFolder)) {
            return Refuse(context, Report::Notice(kSystemWildcardText));
        }
        // The pipeline puts the uninstaller into the first item.
        if (!context.settings.uninstallerName.empty() && items.Empty() &&
            !items.Append(InstallItem{})) {
            return false;
        }
        const std::string_view s = text::Trim(line.Between(0, t));
        // The pipeline adds the internet update program itself.
        if (text::Contains(text::Upper(s), "QVLINTERNETUPDATER.EXE")) return true;

        const std::optional<int16_t> e = RoundToInt16(errorMode);
        const std::optional<int16_t> o = RoundToInt16(overwriteMode);
        if (!e || !o) return false;
        return items.Append({SourcePath(context.initCurrentDir, s),
                             CompleteTarget(text::Trim(line.From(t + 4)), s), *e, *o});
    });
    if (!read) return false;
    if (!items.Empty()) return true;
    // Nothing to install: the section is what is wrong.
    Report nothing = Report::Notice(kGenericDefinitionErrorText);
    nothing.line = context.sections[Block::Install].start;
    return Refuse(context, std::move(nothing));
}

bool ReadUpgradeFileItems(ItemReadContext& context, ItemLists& lists) {
    return ReadItemLines(context, Block::UpgradeFiles, [&](const ItemLine& line) {
        const std::size_t t = line.Find("<TO>");
        if (t == text::npos) return true;
        if (WildcardIntoSystemFolder(line, context.run.systemFolder)) {
            return Refuse(context, Report::Notice(kSystemWildcardText));
        }
        return lists.upgradeFiles.Append({std::string(WithoutLeadingBackslash(line.Between(0, t))),
                                          std::string(WithoutLeadingBackslash(line.From(t + 4)))});
    });
}

} // namespace qvl
