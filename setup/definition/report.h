#pragma once
// What the definition layer asks its caller to show. The definition code never calls into the
// user interface: it returns these, and start-up shows them in order and ends the program on a
// fatal one (through CleanupAndExit). All of them are shown at every silent level unless
// `silentReturnText` is set (see below).

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qvl {

struct Report {
    enum class Kind {
        Notice,     // the modal notice Notice1 (TheCaptionLine)
        MessageBox, // a plain message box with `title` (errors in the definition file: "Error")
    };
    Kind kind = Kind::Notice;
    // When above 0, the text is message N of the active language and `text` is
    // empty; otherwise `text` is a fixed English text.
    int messageNumber = 0;
    std::string text;
    std::string title;
    // Set for a ReportAndExit: no window at SilentLevel 2, this English line goes
    // to the return-error file instead. Empty: shown at every silent level.
    std::string silentReturnText;

    static Report Notice(std::string text) { return {Kind::Notice, 0, std::move(text), {}, {}}; }
    static Report Message(int number) { return {Kind::Notice, number, {}, {}, {}}; }
    static Report ErrorBox(std::string text) {
        return {Kind::MessageBox, 0, std::move(text), "Error", {}};
    }
    friend bool operator==(const Report&, const Report&) = default;
};

// Reports shown in order; then, when `fatal` is set, it is shown and the program ends.
struct Outcome {
    std::vector<Report> reports;
    std::optional<Report> fatal;
    bool ok() const { return !fatal.has_value(); }
};

// The fixed texts of the definition file and settings errors.
inline constexpr const char* kMissingSectionsText =
    "Setup Error: The Setup definition file is missing the <PROGRAMINFO> and/or <INSTALL> "
    "sections.  Setup aborted.";
inline constexpr const char* kGenericDefinitionErrorText =
    "Setup Error: The Setup definition file is missing some of the values it needs. Setup "
    "aborted.";
inline constexpr const char* kMissingNameText =
    "QVLset.dat error: You are missing the required NAME statement in the <PROGRAMINFO> "
    "section.";
inline constexpr int kMessageFilesNotAccessible = 34; // "Setup Error! Did you extract ..."
inline constexpr int kMessageNoUninstaller = 35;      // "WARNING: No uninstall program ..."

} // namespace qvl
