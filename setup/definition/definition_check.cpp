#include "setup/definition/definition_check.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "setup/base/text.h"
#include "setup/definition/checking_item_reader.h"
#include "setup/definition/dropped_statements.h"
#include "setup/definition/item_reader.h"
#include "setup/definition/sections.h"
#include "setup/definition/settings.h"

namespace qvl {
namespace {

// Past this many errors the file is broken throughout; more would not help its publisher.
constexpr std::size_t kMaxErrors = 200;
// The folder tokens stay in the lines, so the system folder is its token.
constexpr const char* kSystemFolderToken = "<SYSTEMFOLDER>";
// Stands in for a missing NAME so that the check can read on past it.
constexpr const char* kNameStandIn = "(no NAME)";

// Setup shows the generic notice for several causes; the check names the one it found.
std::string WithCause(const Report& report, std::size_t capacity, const SectionRanges& sections) {
    std::string text = ShownText(report);
    if (report.text != kGenericDefinitionErrorText) return text;
    if (capacity > 0)
        return text + " [the list is full: it holds " + std::to_string(capacity) + " entries]";
    // Also when the section is missing: its line is 0 then.
    if (report.line == sections[Block::Install].start) return text + " [no file to install]";
    if (report.line == 0) return text;
    return text + " [a value on this line cannot be read]";
}

// Exactly setup's reading: both passes with its own item reader; the first error, if any.
std::optional<Report> SetupStopsOn(const DefinitionLines& lines, const SectionRanges& sections,
                                   const std::string& sourceFolder) {
    RunState run;
    run.systemFolder = kSystemFolderToken;
    SetupSettings settings;
    ItemLists lists;
    DefinitionItemReader reader(lists, true);
    SettingsContext context{run, sourceFolder, &reader};
    for (const int16_t pass : {int16_t{0}, int16_t{1}}) {
        SettingsOutcome outcome = ParseSettings(pass, lines, sections, settings, context);
        outcome.run.StoreIn(run);
        if (outcome.fatal) return outcome.fatal;
    }
    return std::nullopt;
}

// Reads the file again and again, each time with the lines that stopped the reading before
// blanked out, until a reading stops on nothing new.
class ProblemSweep {
  public:
    ProblemSweep(const DefinitionLines& lines, const SectionRanges& sections,
                 std::string sourceFolder)
        : lines_(lines), sections_(sections), sourceFolder_(std::move(sourceFolder)) {
        run_.systemFolder = kSystemFolderToken;
    }

    void AddError(const Report& report, std::size_t capacity = 0) {
        if (Add(DefinitionProblem::Severity::Error, report.line,
                WithCause(report, capacity, sections_))) {
            ++errors_;
        }
    }

    // Each useful reading blanks a line or stands in for NAME once, so the
    // readings are bounded by the file's length whatever the input.
    void Run() {
        const int maxReadings = lines_.LineCount() + 2;
        for (int reading = 0; reading < maxReadings && errors_ < kMaxErrors && ReadOnce();
             ++reading) {
        }
    }

    bool HasErrorOn(int line) const {
        return std::any_of(problems_.begin(), problems_.end(), [line](const DefinitionProblem& p) {
            return p.severity == DefinitionProblem::Severity::Error && p.line == line;
        });
    }

    bool CutShort() const { return errors_ >= kMaxErrors; }
    std::vector<DefinitionProblem> TakeProblems() { return std::move(problems_); }

  private:
    // One reading; true when it changed the file or the settings, so another may find more.
    bool ReadOnce() {
        items_.BeginRun();
        SettingsContext context{run_, sourceFolder_, &items_};
        SettingsOutcome outcome = ParseSettings(0, lines_, sections_, settings_, context);
        outcome.run.StoreIn(run_);
        if (outcome.ok()) {
            SettingsOutcome second = ParseSettings(1, lines_, sections_, settings_, context);
            second.run.StoreIn(run_);
            outcome.reports.insert(outcome.reports.end(), second.reports.begin(),
                                   second.reports.end());
            outcome.fatal = std::move(second.fatal);
        }
        for (const Report& report : outcome.reports)
            Add(DefinitionProblem::Severity::Warning, report.line, ShownText(report));
        for (const Report& report : items_.Notices())
            Add(DefinitionProblem::Severity::Warning, report.line, ShownText(report));

        bool changed = false;
        for (const ItemProblem& problem : items_.Errors()) {
            AddError(problem.report, problem.capacity);
            changed |= Blank(problem.report.line);
        }
        if (outcome.fatal) {
            std::size_t capacity =
                items_.TakeAssociationOverflow() ? decltype(ItemLists::associations)::kCapacity : 0;
            if (UpgradeListOverflowAt(outcome.fatal->line)) {
                capacity = kUpgradeListCapacity;
                changed |= BlankLaterUpgradeEntries(outcome.fatal->line);
            }
            AddError(*outcome.fatal, capacity);
            changed |= Blank(outcome.fatal->line);
            // The settings keep a NAME until one is read; an empty NAME statement
            // read again would undo the stand-in, so it is tried only once.
            if (outcome.fatal->text == kMissingNameText && settings_.name.empty() &&
                !nameStoodIn_) {
                settings_.name = kNameStandIn;
                nameStoodIn_ = true;
                changed = true;
            }
        }
        return changed;
    }

    bool nameStoodIn_ = false;

    bool IsUpgradeEntry(int line) const {
        const std::string upper = text::Upper(lines_[line]);
        return text::Contains(upper, kPatchThisKey) || text::Contains(upper, kUpgradeThisKey);
    }

    // The settings stopped on an upgrade list entry with the list full.
    bool UpgradeListOverflowAt(int line) const {
        const LineSpan span = StatementLines(sections_, Block::ProgramInfo);
        return settings_.upgradeList.size() >= kUpgradeListCapacity && line >= span.first &&
               line <= span.last && IsUpgradeEntry(line);
    }

    // Once the upgrade list is full, every later entry stops setup the same way: one report.
    bool BlankLaterUpgradeEntries(int line) {
        bool blanked = false;
        for (int later = line + 1; later <= StatementLines(sections_, Block::ProgramInfo).last;
             ++later) {
            if (IsUpgradeEntry(later)) blanked |= Blank(later);
        }
        return blanked;
    }

    // False for no line or one blanked already.
    bool Blank(int line) {
        if (line < 1 || line > lines_.LineCount() || !blanked_.insert(line).second) return false;
        lines_[line].clear();
        return true;
    }

    bool Add(DefinitionProblem::Severity severity, int line, std::string text) {
        DefinitionProblem problem{severity, line, std::move(text)};
        if (std::find(problems_.begin(), problems_.end(), problem) != problems_.end()) return false;
        problems_.push_back(std::move(problem));
        return true;
    }

    DefinitionLines lines_;
    const SectionRanges& sections_;
    const std::string sourceFolder_;
    RunState run_;
    SetupSettings settings_;
    CheckingItemReader items_;
    std::set<int> blanked_;
    std::vector<DefinitionProblem> problems_;
    std::size_t errors_ = 0;
};

} // namespace

std::string ShownText(const Report& report) {
    std::string text =
        report.messageNumber > 0
            ? "message " + std::to_string(report.messageNumber) + " of the message table"
            : report.text;
    if (report.kind == Report::Kind::MessageBox) text += " [message box \"" + report.title + "\"]";
    return text;
}

DefinitionCheck CheckDefinition(const DefinitionLines& lines, const std::string& sourceFolder) {
    DefinitionCheck check;
    const SectionsResult located = LocateSections(lines);
    ProblemSweep sweep(lines, located.ranges, sourceFolder);
    // Setup ends here; the check reads the sections that are there.
    if (located.fatal) sweep.AddError(*located.fatal);
    sweep.Run();
    // The sweep meets setup's own error first, and says more about it; this is a safeguard.
    const std::optional<Report> stop = SetupStopsOn(lines, located.ranges, sourceFolder);
    if (stop && !sweep.HasErrorOn(stop->line)) sweep.AddError(*stop);
    check.refused = located.fatal || stop;

    check.problems = sweep.TakeProblems();
    for (DefinitionProblem& dropped : FindDroppedStatements(lines, located.ranges))
        check.problems.push_back(std::move(dropped));
    std::stable_sort(
        check.problems.begin(), check.problems.end(),
        [](const DefinitionProblem& a, const DefinitionProblem& b) { return a.line < b.line; });
    check.cutShort = sweep.CutShort();
    return check;
}

} // namespace qvl
