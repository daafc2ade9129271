#pragma once
// What code below the windows asks its caller to show, and whether the program goes on. No
// such code calls into the user interface or ends the program: it returns these, and the
// composition root or a window shows them in order and ends the program when the outcome says
// so (through CleanupAndExit). All of them are shown at every silent level unless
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
    // Set for the standard failure path: no window at SilentLevel 2, this English line goes
    // to the return-error file instead. Empty: shown at every silent level.
    std::string silentReturnText;
    // The definition line the report is about, 1-based; 0 when it is about no single line.
    // Setup shows no number; the publishers' check prints it.
    int line = 0;

    static Report Notice(std::string text) { return {Kind::Notice, 0, std::move(text), {}, {}, 0}; }
    static Report Message(int number) { return {Kind::Notice, number, {}, {}, {}, 0}; }
    static Report ErrorBox(std::string text) {
        return {Kind::MessageBox, 0, std::move(text), "Error", {}, 0};
    }
    // What is shown; the line is where it comes from, not part of it.
    friend bool operator==(const Report& a, const Report& b) {
        return a.kind == b.kind && a.messageNumber == b.messageNumber && a.text == b.text &&
               a.title == b.title && a.silentReturnText == b.silentReturnText;
    }
};

// Gives the report `line` unless a reader closer to the text has given it one already.
inline void SetLineIfUnset(Report& report, int line) {
    if (report.line == 0) report.line = line;
}

// Reports shown in order; then, when `fatal` is set, it is shown and the program ends. With
// `end` set the program ends after the reports without a report of its own: nothing is left
// to do. Neither set: go on.
struct Outcome {
    std::vector<Report> reports;
    std::optional<Report> fatal;
    bool end = false;
    bool ok() const { return !fatal.has_value(); }
    bool EndsProgram() const { return fatal.has_value() || end; }

    static Outcome Ending(Report fatal) { return {{}, std::move(fatal), false}; }
    static Outcome Ended() { return {{}, std::nullopt, true}; }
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
// Its return line when a damaged package is refused without a window.
inline constexpr const char* kFilesNotAccessibleReturnText =
    "Setup Error! Did you extract your files?  This setup program could not access one or more "
    "of the files it needed.  If you received this program as a .ZIP file, make sure you "
    "EXTRACT all of the files to the same folder before running Setup.";
inline constexpr int kMessageNoUninstaller = 35;      // "WARNING: No uninstall program ..."

} // namespace qvl
