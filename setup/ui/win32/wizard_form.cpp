/*
 * Builds and lays out the installer's wizard window. Its folder, agreement, progress and finish
 * pages share one set of child controls, which are shown or hidden per page. Load resolves the
 * wizard style and computes the scale from the screen, then creates the window at that scale's
 * frame size. It then creates the controls, loads the pictures and sets the folder, check marks
 * and captions, and only then calls Arrange. Arrange sizes the window, fonts and left picture for
 * the scale, hides every control, and places and shows those of the current page, with places
 * given in twips. OnPaint draws the panel, the lower strip and the pictures where Arrange put
 * them.
 */
#include "setup/ui/win32/wizard_form.h"

#include <vector>

#include "setup/platform/win32/win32_code_page.h"
#include "setup/ui/win32/font_cache.h"
#include "setup/ui/win32/window_keys.h"
#include "setup/ui/win32/wizard_pictures.h"

namespace qvl::win32 {

namespace {

// Each control's id is 400 plus its place in the Control list. The four wizard buttons take 450
// onward, in the order given.
constexpr int kFirstControlId = 400;
constexpr int kFirstButtonId = 450; // Next, Back, Cancel, OK
constexpr int16_t kEnglish = 100;

constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX;
constexpr DWORD kCheckBox = WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE;

// Vertical places and heights, in twips, of the folder page's controls, with the check boxes'
// height last.
struct Geometry {
    int title, titleHeight, instructions, instructionsHeight, path, pathHeight, link, linkHeight,
        more, moreHeight, boxHeight;
};
Geometry GeometryAt(int scale) {
    // Scale 0 has its own set, and every other scale shares the larger one. The only exception is
    // that the boxes grow to 330 at scale 3.
    if (scale == 0) return {240, 720, 1080, 540, 1680, 300, 1980, 260, 2330, 400, 255};
    return {300, 900, 1320, 640, 2000, 360, 2360, 340, 2740, 600, scale == 3 ? 330 : 255};
}

} // namespace

WizardForm::~WizardForm() {
    Unload();
}

// Returns false when Load could not create the window; otherwise Next receives the focus.
bool WizardForm::Show() {
    Load();
    if (!IsOpen()) return false;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    SetFocus(buttons_[kNext].Handle());
    return true;
}

void WizardForm::Load() {
    const SetupSettings& settings = setup_.settings;
    // The style is resolved first, because the caption family, button look and picture choices
    // below all read it.
    style_ = ResolveWizardStyle({settings.guiType, settings.wizardStyle4, settings.wizardStyle5,
                                 settings.wizardStyle6, setup_.osMajor, setup_.osMinor});
    captionInput_.languageBase = setup_.state.languageBase;
    captionInput_.name = settings.name;
    captionInput_.version = settings.version;
    captionInput_.wizard3Family = style_.look == WizardLook::Wizard3;
    // Counted as an upgrade when the run is treated as a patch but the package did not declare
    // itself one.
    captionInput_.upgrade = {setup_.state.installType == kTypePatch &&
                                 setup_.state.declaredType != kTypePatch,
                             settings.upgradeFolderMode, setup_.foundProgramName};
    // Must come before the window is created, since the client size is taken from this scale's
    // frame.
    ComputeScale();
    captions_ = MakeWizardCaptions(captionInput_, setup_.message);

    WindowSpec spec{"frmWizard1",
                    captions_.windowCaption,
                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                    WS_EX_CONTROLPARENT,
                    FrameAt(scale_).clientWidth,
                    FrameAt(scale_).clientHeight,
                    nullptr,
                    setup_.icon};
    // Nothing else is built when the window cannot be made, and Show then finds IsOpen false.
    if (!CreateWindowFromSpec(spec)) return;
    if (settings.showAboutButton) {
        HMENU menu = GetSystemMenu(hwnd_, FALSE);
        // The separator and the menu item share one command id.
        AppendMenuA(menu, MF_SEPARATOR, 2003, nullptr);
        AppendMenuA(menu, MF_STRING, 2003, "About This Install");
    }
    CreateControls();
    LoadPictures();

    // The proposed folder; a "Documents and Settings" path shows shortened.
    std::string folder = setup_.install.initText1;
    // The earlier install's folder replaces the default only when the captions ask for it and one
    // was found.
    if (captions_.showPreviousFolder && !setup_.previousFolder.empty())
        folder = setup_.previousFolder;
    SetFolder(folder);
    InitialCheckValues();
    ApplyCaptions();
    Arrange();
    CentreOnScreen();
    // Optional; called only when set, after the layout is complete.
    if (setup_.checkAlreadyInstalled) setup_.checkAlreadyInstalled();
}

void WizardForm::ComputeScale() {
    const SetupSettings& s = setup_.settings;
    const bool scopeShown = setup_.linkScope == "ALL" || setup_.linkScope == "USER";
    // The scale rules count pixels of a 96-dpi screen; a denser screen has room for less.
    const int dpi = TwipsToPixelsX(1440);
    const int screenWidth = MulDiv(GetSystemMetrics(SM_CXSCREEN), 96, dpi);
    const int screenHeight = MulDiv(GetSystemMetrics(SM_CYSCREEN), 96, dpi);
    const LayoutScale layout = ComputeLayoutScale({s.hiResolutionScale, screenWidth, screenHeight,
                                                   scopeShown, s.programsCheckVisible,
                                                   s.startMenuCheckVisible, s.desktopCheckVisible});
    scale_ = layout.scale;
    // Changes the setting itself, so the Programs box stays hidden in every later layout.
    if (layout.dropProgramsBox) setup_.settings.programsCheckVisible = false;
    // Text buttons widen by an amount that depends on the language and scale; picture buttons do
    // not.
    widthExtra_ = style_.textButtons ? ButtonWidthExtra(setup_.state.languageBase, scale_) : 0;
}

void WizardForm::CreateControls() {
    auto add = [&](Control which, const char* windowClass, DWORD style) {
        // Every control starts at a placeholder size until Arrange gives it its real place.
        controls_[which] = AddControl(windowClass, "", style,
                                      kFirstControlId + static_cast<int>(which), 0, 0, 100, 100);
    };
    add(kTitle, "STATIC", kLabel);
    add(kInstructions, "STATIC", kLabel);
    add(kInstallPath, "STATIC", kLabel | SS_PATHELLIPSIS);
    // A button drawn as a link, so that Tab reaches it and Enter or Space follows it.
    add(kChangeLink, "BUTTON", WS_TABSTOP | BS_OWNERDRAW);
    MarkAsLink(control(kChangeLink));
    add(kMoreInstructions, "STATIC", kLabel);
    add(kAllUsers, "BUTTON", kCheckBox);
    add(kCurrentUser, "BUTTON", kCheckBox);
    add(kPrograms, "BUTTON", kCheckBox);
    add(kStartMenu, "BUTTON", kCheckBox);
    add(kDesktop, "BUTTON", kCheckBox);
    add(kInfoText, "EDIT",
        WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL);
    // Only Agree carries WS_TABSTOP, so Tab reaches the pair once and the arrows move within it.
    add(kAgree, "BUTTON", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON | BS_MULTILINE);
    add(kDisagree, "BUTTON", BS_AUTORADIOBUTTON | BS_MULTILINE);
    add(kOpenProgram, "BUTTON", kCheckBox | WS_GROUP); // the arrows stay among the agree buttons
    add(kReadme, "BUTTON", kCheckBox);
    add(kRestartLabel, "STATIC", kLabel);
    add(kReboot, "BUTTON", kCheckBox);

    // Next comes first in the tab order, then Back.
    const bool xp = style_.xpLook();
    // Indexed as Next, Back, Cancel, OK: Next and OK follow one alignment, and Back and Cancel the
    // other.
    const ButtonAlignment alignments[kButtonCount] = {
        style_.nextOkAlignment, style_.backCancelAlignment, style_.backCancelAlignment,
        style_.nextOkAlignment};
    const char* pictures[kButtonCount] = {"BUTTONNEXT", "BUTTONBACK", "BUTTONCANCEL", "BUTTONOK"};
    for (size_t i = 0; i < kButtonCount; ++i) {
        HWND button = AddControl("BUTTON", "", WS_TABSTOP | BS_OWNERDRAW,
                                 kFirstButtonId + static_cast<int>(i), 0, 0, 100, 100);
        buttons_[i].Attach(button, xp, alignments[i], style_.greysByAverage());
        // Buttons that show text only get no picture.
        if (alignments[i] != ButtonAlignment::TextOnly) {
            const BitmapHandle picture =
                LoadResourcePicture(pictures[i], TwipsToPixelsX(16 * 15 + 1));
            buttons_[i].SetPicture(ReadPixels(picture.Get()));
        }
    }
    ShowDefaultButton(kFirstButtonId + kNext);
    add(kAbout, "BUTTON", WS_TABSTOP | BS_PUSHBUTTON);
    SetWindowTextA(control(kAbout), "About");
    // No animated picture can be made here: where the animation is on, the bar stands in for
    // it, and the install then moves it as it would a bar the package asked for.
    if (!setup_.state.skipAnimation) setup_.settings.showProgressBar = true;
    // Uses 8-point text at scale 0 and 10-point otherwise. The bar is shown only on the progress
    // page, by Arrange.
    if (setup_.settings.showProgressBar)
        progress_.Create(hwnd_, {0, 0, 10, 10}, scale_ == 0 ? 8 : 10);
}

void WizardForm::LoadPictures() {
    const SetupSettings& s = setup_.settings;
    const WizardFrame frame = FrameAt(scale_);
    // A package picture that loads takes priority; otherwise a built-in one is made at the frame's
    // width.
    leftPicture_ = LoadPictureFile(setup_.files.AsFile(s.wizardLeftImage));
    if (!leftPicture_)
        leftPicture_ = LoadResourcePicture(style_.wizard2LeftImage ? "WIZARD2IMAGE" : "MODERN05",
                                           TwipsToPixelsX(frame.leftPicture.width));
    smallPicture_ = LoadPictureFile(setup_.files.AsFile(s.wizardSmallImage));
    // The small picture is 55 × 15 twips square, which is 55 pixels at 96 dpi.
    if (!smallPicture_)
        smallPicture_ = LoadResourcePicture(style_.smallImage16 ? "MODERNSMALL16" : "MODERNSMALL25",
                                            TwipsToPixelsX(55 * 15));
}

void WizardForm::PrepareLeftPicture(const WizardFrame& frame) {
    leftPlace_ = {TwipsToPixelsX(frame.leftPicture.left), TwipsToPixelsY(frame.leftPicture.top),
                  TwipsToPixelsX(frame.leftPicture.left + frame.leftPicture.width),
                  TwipsToPixelsY(frame.leftPicture.top + frame.leftPicture.height)};
    // Any scaled copy left from an earlier scale is dropped first, so OnPaint never draws one of
    // the wrong size.
    leftScaled_.Reset();
    const bool stretch = StretchesLeftPicture(style_, scale_, setup_.osMajor,
                                              !setup_.settings.wizardLeftImage.empty());
    // The bilinear copy is made once per arrangement, at the exact pixel size, rather than at
    // every paint.
    if (stretch && leftPicture_)
        leftScaled_ = MakeBitmap(ScaleBilinear(ReadPixels(leftPicture_.Get()),
                                               leftPlace_.right - leftPlace_.left,
                                               leftPlace_.bottom - leftPlace_.top));
}

void WizardForm::InitialCheckValues() {
    const SetupSettings& s = setup_.settings;
    SetChecked(kPrograms, s.programsCheckValue);
    SetChecked(kStartMenu, s.startMenuCheckValue);
    SetChecked(kDesktop, s.desktopCheckValue);
    SetChecked(kAllUsers, true);
    SetChecked(kCurrentUser, true);
    // Disagree starts selected, so the agreement begins unaccepted. Both scope boxes start checked
    // because the folder page shows only one of them.
    SetChecked(kDisagree, true);
}

void WizardForm::ApplyCaptions() {
    // Rebuilt on each call, so changes made to captionInput_ since Load show up.
    captions_ = MakeWizardCaptions(captionInput_, setup_.message);
    SetWindowTextA(hwnd_, captions_.windowCaption.c_str());
    auto text = [&](Control which, const std::string& value) {
        SetWindowTextA(control(which), value.c_str());
    };
    text(kInstructions, captions_.mainInstructions);
    text(kChangeLink, captions_.changeLink);
    text(kMoreInstructions, captions_.moreInstructions);
    text(kPrograms, captions_.programs);
    text(kStartMenu, captions_.startMenu);
    text(kDesktop, captions_.desktop);
    text(kCurrentUser, captions_.currentUser);
    text(kAllUsers, captions_.allUsers);
    text(kAgree, captions_.agree);
    text(kDisagree, captions_.disagree);
    text(kRestartLabel, captions_.restartLabel);
    text(kReboot, captions_.rebootBox);
    text(kReadme, captions_.readmeBox);
    const ButtonCaptions b = MakeButtonCaptions(style_, scale_, setup_.message);
    SetWindowTextA(buttons_[kNext].Handle(), b.next.c_str());
    SetWindowTextA(buttons_[kBack].Handle(), b.back.c_str());
    SetWindowTextA(buttons_[kCancel].Handle(), b.cancel.c_str());
    SetWindowTextA(buttons_[kFinish].Handle(), b.ok.c_str());
    // Access keys are chosen across all four captions at once, so no two buttons share one;
    // keys[i] belongs to buttons_[i].
    const std::vector<size_t> keys =
        ChooseAccessKeys({b.next, b.back, b.cancel, b.ok}, IsAnsiLeadByte);
    for (size_t i = 0; i < kButtonCount; ++i)
        buttons_[i].SetAccessKey(keys[i]);
}

void WizardForm::ApplyFonts() {
    const bool large = scale_ == 3;
    const int body = large ? 12 : 8;
    const int16_t base = setup_.state.languageBase;
    // The language font is used only for language bases of 800 and up, and only when the hook is
    // set. It runs after Tahoma is applied, so its font is the one kept.
    const bool languageFont = base >= 800 && setup_.applyLanguageFont;
    auto apply = [&](HWND window, int points, bool bold) {
        SetControlFont(window, FormFont({L"Tahoma", points, bold, DEFAULT_CHARSET}));
        if (languageFont) setup_.applyLanguageFont(window, points);
    };
    for (size_t i = 0; i < kControlCount; ++i)
        apply(controls_[i], body, false);
    // The later pages' titles share their line with the small picture: smaller type.
    int titlePoints = page_ == WizardPage::Folder ? (large ? 16 : 13) : (large ? 13 : 11);
    // Example: at scale 0 the folder title is 13 points and the other pages' titles 11; at scale 3
    // they are 16 and 13. A small-type main title drops the folder title to 12.
    if (page_ == WizardPage::Folder && captions_.mainTitleSmallType) titlePoints = 12;
    apply(control(kTitle), titlePoints, true);
    apply(control(kInstallPath), body, true);
    apply(control(kAbout), 8, false);
    // Text buttons: 10-point, OK 12-point; the picture buttons keep the body size.
    for (size_t i = 0; i < kButtonCount; ++i) {
        // Text buttons ignore the scale: OK is 12 points and the others 10.
        int points = style_.textButtons ? (i == kFinish ? 12 : 10) : (large ? 10 : 8);
        apply(buttons_[i].Handle(), points, false);
    }
    // The link shows underlined.
    HFONT current = reinterpret_cast<HFONT>(SendMessageA(control(kChangeLink), WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    // The font is read back after apply, so the underline is added to whatever font the language
    // hook left. When no font can be read, the link keeps its plain one.
    if (current && GetObjectW(current, sizeof lf, &lf)) {
        lf.lfUnderline = TRUE;
        if (HFONT underlined = ProgramFonts().Font(lf))
            SetControlFont(control(kChangeLink), underlined);
    }
}

void WizardForm::Arrange() {
    const WizardFrame frame = FrameAt(scale_);
    RECT wanted{0, 0, TwipsToPixelsX(frame.clientWidth), TwipsToPixelsY(frame.clientHeight)};
    // The outer size is worked out from the wanted client size and the window's own styles, with
    // no menu.
    AdjustWindowRectEx(&wanted, static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE)));
    RECT outer;
    GetWindowRect(hwnd_, &outer);
    const int width = wanted.right - wanted.left, height = wanted.bottom - wanted.top;
    // Resized only when the size differs, sparing a needless resize and repaint.
    if (outer.right - outer.left != width || outer.bottom - outer.top != height)
        SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    // Redone on each arrangement, before any control is placed.
    PrepareLeftPicture(frame);
    ApplyFonts();

    const Geometry g = GeometryAt(scale_);
    const int left = frame.contentLeft;
    const int columnWidth = frame.contentRight - left;
    const bool smallPictureShown = page_ != WizardPage::Folder;
    const int smallSize = 55 * 15;
    // In pixels, for OnPaint: a square at the right end of the column, its top level with the
    // title's. It is emptied on the folder page, which OnPaint takes as having no small picture.
    smallPlace_ = {TwipsToPixelsX(frame.contentRight - smallSize), TwipsToPixelsY(g.title),
                   TwipsToPixelsX(frame.contentRight), TwipsToPixelsY(g.title + smallSize)};
    if (!smallPictureShown) smallPlace_ = {};

    // Every page control starts hidden, and each case below shows only its own. The progress bar
    // and the buttons are not in this list and are handled separately.
    for (HWND c : controls_)
        ShowWindow(c, SW_HIDE);
    // The title leaves room for the small picture's width plus a 120-twip margin.
    const int titleWidth = smallPictureShown ? columnWidth - smallSize - 120 : columnWidth;
    MoveControl(control(kTitle), left, g.title, titleWidth, g.titleHeight);
    SetWindowTextA(control(kTitle), PageTitle().c_str());
    ShowWindow(control(kTitle), SW_SHOW);
    const int bodyTop = g.instructions;

    switch (page_) {
    case WizardPage::Folder:
        ArrangeFolderPage(left, columnWidth);
        break;
    case WizardPage::Agreement: {
        // The agreement's caption may take two lines in some languages.
        const int textHeight = scale_ == 0 ? 2500 : 2800;
        // Example at scale 0: the text spans 1080 to 3580. Agree sits at 3660 and is 510 high, and
        // Disagree at 4210 is 315 high.
        const int agreeTop = bodyTop + textHeight + 80;
        const int agreeHeight = 2 * g.boxHeight;
        MoveControl(control(kInfoText), left, bodyTop, columnWidth, textHeight);
        MoveControl(control(kAgree), left, agreeTop, columnWidth, agreeHeight);
        MoveControl(control(kDisagree), left, agreeTop + agreeHeight + 40, columnWidth,
                    g.boxHeight + 60);
        for (Control c : {kInfoText, kAgree, kDisagree})
            ShowWindow(control(c), SW_SHOW);
        break;
    }
    case WizardPage::Progress: {
        // Without a bar, this page shows its title alone.
        if (!progress_.Handle()) break;
        const int barTop = scale_ == 0 ? 2040 : 2440;
        const int barHeight = scale_ == 0 ? 330 : 400;
        MoveWindow(progress_.Handle(), TwipsToPixelsX(left), TwipsToPixelsY(barTop),
                   TwipsToPixelsX(columnWidth), TwipsToPixelsY(barHeight), TRUE);
        ShowWindow(progress_.Handle(), SW_SHOW);
        break;
    }
    case WizardPage::Finish: {
        const int top = bodyTop + (scale_ == 0 ? 600 : 800);
        const int boxHeight = 2 * g.boxHeight; // room for a caption of two lines
        // Example at scale 0: top is 1680, and boxes are 510 high and 630 apart. Open Program goes
        // at 1680 and Readme at 2310, or at 1680 when Open Program is hidden. The restart label
        // spans three steps, and Reboot follows at 3570.
        const int step = boxHeight + 120;
        if (finish_.restartShown) {
            MoveControl(control(kRestartLabel), left, top, columnWidth, 3 * step);
            MoveControl(control(kReboot), left, top + 3 * step, columnWidth, boxHeight);
            ShowWindow(control(kRestartLabel), SW_SHOW);
            ShowWindow(control(kReboot), SW_SHOW);
        }
        int y = top;
        if (finish_.openProgramShown) {
            MoveControl(control(kOpenProgram), left, y, columnWidth, boxHeight);
            ShowWindow(control(kOpenProgram), SW_SHOW);
            y += step;
        }
        if (finish_.readmeShown) {
            MoveControl(control(kReadme), left, y, columnWidth, boxHeight);
            ShowWindow(control(kReadme), SW_SHOW);
        }
        break;
    }
    }
    // The bar is not among controls_, so it has to be hidden here on every other page.
    if (page_ != WizardPage::Progress && progress_.Handle())
        ShowWindow(progress_.Handle(), SW_HIDE);
    ArrangeButtons();
    // Erased and repainted so the panel, strip and pictures follow the new layout.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void WizardForm::ArrangeFolderPage(int left, int width) {
    const Geometry g = GeometryAt(scale_);
    const SetupSettings& s = setup_.settings;
    MoveControl(control(kInstructions), left, g.instructions, width, g.instructionsHeight);
    MoveControl(control(kInstallPath), left, g.path, width, g.pathHeight);
    // The link is never wider than 2400 twips.
    MoveControl(control(kChangeLink), left, g.link, std::min(width, 2400), g.linkHeight);
    MoveControl(control(kMoreInstructions), left, g.more, width, g.moreHeight);
    for (Control c : {kInstructions, kInstallPath, kMoreInstructions})
        ShowWindow(control(c), SW_SHOW);
    ShowWindow(control(kChangeLink), captions_.changeLinkShown ? SW_SHOW : SW_HIDE);

    // SetCheckBoxes: the scope box, then the link boxes under it.
    const bool allUsers = setup_.linkScope == "ALL";
    const bool currentUser = setup_.linkScope == "USER";
    const OptionBoxPlaces places =
        PlaceOptionBoxes({scale_, setup_.state.languageBase == kEnglish, allUsers || currentUser,
                          s.programsCheckVisible, s.startMenuCheckVisible, s.desktopCheckVisible});
    const int boxWidth = width;
    if (allUsers || currentUser) {
        const Control scope = allUsers ? kAllUsers : kCurrentUser;
        // At least one box's height, even when PlaceOptionBoxes gives less.
        MoveControl(control(scope), left, places.scopeTop, boxWidth,
                    std::max(places.scopeHeight, g.boxHeight));
        ShowWindow(control(scope), SW_SHOW);
    }
    auto link = [&](Control box, bool visible, int top) {
        // Boxes that are not visible stay hidden, as Arrange left them.
        if (!visible) return;
        MoveControl(control(box), left, top, boxWidth, g.boxHeight);
        ShowWindow(control(box), SW_SHOW);
    };
    link(kPrograms, s.programsCheckVisible, places.programsTop);
    link(kStartMenu, s.startMenuCheckVisible, places.startMenuTop);
    link(kDesktop, s.desktopCheckVisible, places.desktopTop);
}

void WizardForm::ArrangeButtons() {
    const WizardButtonPlaces places = PlaceButtons(page_, scale_, style_.textButtons, widthExtra_);
    const TwipsRect* rects[kButtonCount] = {&places.next, &places.back, &places.cancel,
                                            &places.finish};
    const bool shown[kButtonCount] = {places.nextShown, places.backShown, places.cancelShown,
                                      places.finishShown};
    for (size_t i = 0; i < kButtonCount; ++i) {
        const TwipsRect& r = *rects[i];
        // Every button is moved even when hidden, and its hover state is cleared since the mouse
        // may no longer be over it.
        MoveControl(buttons_[i].Handle(), r.left, r.top, r.width, r.height);
        ShowWindow(buttons_[i].Handle(), shown[i] ? SW_SHOW : SW_HIDE);
        buttons_[i].ClearHot();
    }
    // About sits 120 twips from the left, level with Next. It shows only on the folder page, and
    // only when the setting asks for it.
    MoveControl(control(kAbout), 120, places.next.top, 1000, places.next.height);
    ShowWindow(control(kAbout),
               setup_.settings.showAboutButton && page_ == WizardPage::Folder ? SW_SHOW : SW_HIDE);
}

void WizardForm::OnPaint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const WizardFrame frame = FrameAt(scale_);
    // The strip starts where the left picture ends. Above it is the window-coloured panel, below
    // it the button face, with an etched line between them.
    const int stripTop = TwipsToPixelsY(frame.leftPicture.height);
    RECT panel{0, 0, client.right, stripTop};
    FillRect(dc, &panel, GetSysColorBrush(COLOR_WINDOW));
    RECT strip{0, stripTop, client.right, client.bottom};
    FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
    RECT line{0, stripTop, client.right, stripTop + 2};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    // The scaled copy is used when there is one; otherwise the original is stretched into the same
    // place.
    if (leftScaled_) {
        DrawPictureStretched(dc, leftScaled_.Get(), leftPlace_);
    } else if (leftPicture_) {
        DrawPictureStretched(dc, leftPicture_.Get(), leftPlace_);
    }
    if (smallPicture_ && smallPlace_.right > smallPlace_.left)
        DrawPictureStretched(dc, smallPicture_.Get(), smallPlace_);
}

LRESULT WizardForm::ColourOf(HDC dc, HWND child) {
    SetBkMode(dc, TRANSPARENT);
    // The link's text colour changes with linkHot_.
    if (child == control(kChangeLink))
        SetTextColor(dc, linkHot_ ? RGB(192, 0, 192) : RGB(0, 0, 255));
    // The read-only edit gets the window colour for both its text background and its brush, so its
    // area looks the same throughout.
    if (child == control(kInfoText)) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    // About sits on the lower strip, so it takes the button-face brush, while everything else sits
    // on the panel.
    if (child == control(kAbout)) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

std::string WizardForm::PageTitle() const {
    switch (page_) {
    case WizardPage::Folder:
        return captions_.mainTitle;
    case WizardPage::Agreement:
        return AgreementTitle(captionInput_, setup_.message);
    case WizardPage::Progress:
        return ProgressTitle(setup_.settings.name, setup_.message);
    case WizardPage::Finish:
        // The finish page's title is the one stored in finishTitle_, not built here.
        return finishTitle_;
    }
    return {};
}

bool WizardForm::Checked(Control which) const {
    return SendMessageA(control(which), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void WizardForm::SetChecked(Control which, bool checked) {
    SendMessageA(control(which), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void WizardForm::SetFolder(const std::string& folder) {
    // The full path is kept in realCaption_ while the label shows the shortened form.
    realCaption_ = folder;
    SetWindowTextA(control(kInstallPath), ShortenFolderLabel(folder).c_str());
}

} // namespace qvl::win32
