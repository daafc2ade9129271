// The notice window as the user meets it during start-up: over the splash,
// without a task bar button of its own, and tall enough for all its text.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

// Compared verbatim with the notice's child texts, so the two blanks after each full stop must
// match too.
const char* const kMessage35 =
    "WARNING: No uninstall program was detected in this setup package.  This means that you "
    "will be unable to uninstall this program if you choose to install it.";

// The defaulted startupMessage leaves out the MSGONSTARTUP block; programInfo and gui lines go
// inside their sections after the fixed ones.
std::string Package(const std::string& programInfo, const std::string& gui,
                    const std::string& startupMessage = "") {
    return "<PROGRAMINFO>\r\nNAME:Sample Tool\r\nVERSION:1.0\r\n" + programInfo +
           "</PROGRAMINFO>\r\n<GUI>\r\n" + gui + "</GUI>\r\n" + startupMessage +
           "<INSTALL>\r\nreadme.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n";
}

// Each line is about 35 bytes once numbers reach three digits, so the block grows linearly with
// lines; e.g. 2 gives two "Line n of the start-up message." lines, then /ENDMSGONSTARTUP.
std::string StartupMessage(int lines) {
    std::string block = "MSGONSTARTUP:";
    for (int i = 1; i <= lines; ++i)
        block += "Line " + std::to_string(i) + " of the start-up message.\r\n";
    return block + "/ENDMSGONSTARTUP\r\n";
}

// The mask is needed because these style types are values, not flags: SS_LEFT is 0, so a plain bit
// test could never find it. Returns the first such child in Children order, or nullptr.
HWND ChildOfStyle(HWND window, const std::string& className, LONG typeMask, LONG type) {
    for (HWND child : Children(window))
        if (ClassOf(child) == className && (GetWindowLongA(child, GWL_STYLE) & typeMask) == type)
            return child;
    return nullptr;
}

// Screen coordinates; a failed call leaves the zeroed rectangle, which reads as zero height.
RECT ScreenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on after a
// failed click.
void ConfirmAndWaitForExit(const SetupRun& run, HWND notice) {
    ASSERT_TRUE(ClickButton(notice, "OK"));
    EXPECT_TRUE(WaitUntilGone(notice));
    EXPECT_EQ(WaitForExitCancellingInstaller(run), 0u);
}

TEST(Notice, SplashStaysUpWhileTheSecondHalfShowsItsNotices) {
    SetupRun run(
        MakePackage("splashnotice", Package("UNINSTALLSUPPORT:0\r\n", "SHOWWELCOME:1\r\n")));
    // Found first, so that once the notice is up the splash can be checked as still shown.
    HWND splash = run.WaitForWindow({"FadeWelcome", ""});
    ASSERT_NE(splash, nullptr);
    // Message 35 comes from the second reading of the settings, after the fade.
    HWND notice = run.WaitForWindow({"Notice1", ""});
    ASSERT_NE(notice, nullptr);
    const auto texts = ChildTexts(notice);
    EXPECT_NE(std::find(texts.begin(), texts.end(), kMessage35), texts.end());
    // IsWindow first: a destroyed splash would make the visibility check meaningless.
    EXPECT_TRUE(IsWindow(splash) && IsWindowVisible(splash)) << "the splash went before its notice";
    ConfirmAndWaitForExit(run, notice);
}

TEST(Notice, WithoutAnOwnerWindowItHasNoTaskBarButton) {
    SetupRun run(MakePackage("ownerless", Package("", "", StartupMessage(1))));
    HWND notice = run.WaitForWindow({"Notice1", ""});
    ASSERT_NE(notice, nullptr);
    // The shell's rule: an unowned window gets a button unless it is a tool
    // window; an application window always gets one.
    const LONG exStyle = GetWindowLongA(notice, GWL_EXSTYLE);
    const bool owned = GetWindow(notice, GW_OWNER) != nullptr;
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    EXPECT_TRUE(owned || (exStyle & WS_EX_TOOLWINDOW)) << "the notice has a task bar button";
    EXPECT_EQ(WindowText(notice), "Notice");
    ConfirmAndWaitForExit(run, notice);
}

TEST(Notice, LongStartupMessageIsMeasuredWholeAndTheButtonSitsBelowIt) {
    struct Shown {
        RECT label, button;
    };
    // Each call runs its own setup and closes it before returning; nullopt when the notice, its
    // label or its default button is not found, which the ASSERT below reports.
    auto show = [](int lines) -> std::optional<Shown> {
        SetupRun run(MakePackage("longnotice", Package("", "", StartupMessage(lines))));
        HWND notice = run.WaitForWindow({"Notice1", ""});
        if (!notice) return std::nullopt;
        HWND label = ChildOfStyle(notice, "Static", SS_TYPEMASK, SS_LEFT);
        HWND button = ChildOfStyle(notice, "Button", BS_TYPEMASK, BS_DEFPUSHBUTTON);
        if (!label || !button) return std::nullopt;
        const Shown shown{ScreenRect(label), ScreenRect(button)};
        // The rectangles are taken before OK, because the windows are gone after it.
        ConfirmAndWaitForExit(run, notice);
        return shown;
    };
    const auto oneLine = show(1);
    // About 10,500 bytes: well past the first 4,095.
    constexpr int kLines = 300;
    const auto manyLines = show(kLines);
    ASSERT_TRUE(oneLine && manyLines);
    // The single-line label's height stands for one line of text.
    const long lineHeight = oneLine->label.bottom - oneLine->label.top;
    const long height = manyLines->label.bottom - manyLines->label.top;
    ASSERT_GT(lineHeight, 0);
    // Multiplying before dividing keeps precision and allows a 2% shortfall; e.g. 16-pixel lines
    // need at least 16*300*98/100 = 4704 pixels.
    EXPECT_GE(height, lineHeight * kLines * 98 / 100)
        << "the label was measured over part of its text";
    // Strictly below: a button touching or overlapping the label fails.
    EXPECT_GT(manyLines->button.top, manyLines->label.bottom);
}

} // namespace
} // namespace qvl::test
