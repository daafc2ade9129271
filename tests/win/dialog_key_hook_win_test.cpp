// The dialog-key hook: a key for a form or one of its controls goes first to that form, whichever
// loop fetches it; a key the form takes reaches no window, and other windows' keys pass untouched.

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "setup/ui/win32/dialog_key_hook.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {
namespace {

// A form with an edit box; it takes F5 and notes every key offered to it.
class KeyTakingForm : public Form {
  public:
    bool Open() {
        if (!CreateWindowFromSpec(
                {"QvlDialogKeyHookTest", "Keys", WS_OVERLAPPEDWINDOW, 0, 3000, 2000}))
            return false;
        edit_ = AddControl("EDIT", "", WS_VISIBLE, 100, 120, 120, 2000, 300);
        return edit_ != nullptr;
    }
    HWND Edit() const { return edit_; }
    bool PreTranslate(MSG& msg) override {
        if (msg.message != WM_KEYDOWN) return false;
        offered.push_back(msg.wParam);
        return msg.wParam == VK_F5;
    }
    std::vector<WPARAM> offered;

  private:
    HWND edit_ = nullptr;
};

// The keys as a loop fetches them (PeekMessage, as the install's event pumping does), for one
// window.
std::vector<WPARAM> PumpKeysOf(HWND window) {
    std::vector<WPARAM> fetched;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.hwnd == window && msg.message == WM_KEYDOWN) fetched.push_back(msg.wParam);
        DispatchMessageA(&msg);
    }
    return fetched;
}

struct DialogKeyHookTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(form.Open()); }
    void TearDown() override {
        if (plain) DestroyWindow(plain);
    }
    void PostKeys(HWND window) {
        PostMessageA(window, WM_KEYDOWN, VK_F5, 0);
        PostMessageA(window, WM_KEYDOWN, VK_F6, 0);
    }
    KeyTakingForm form;
    HWND plain = nullptr; // a window of no form
};

TEST_F(DialogKeyHookTest, AControlsKeysGoToItsFormWhichKeepsWhatItTakes) {
    DialogKeyHook hook;
    hook.Install();
    hook.Install(); // again: still one hook, so each key is offered once
    PostKeys(form.Edit());
    EXPECT_EQ(PumpKeysOf(form.Edit()), (std::vector<WPARAM>{VK_F6}));
    EXPECT_EQ(form.offered, (std::vector<WPARAM>{VK_F5, VK_F6}));
    // The form's own window is its form's too.
    form.offered.clear();
    PostKeys(form.Handle());
    EXPECT_EQ(PumpKeysOf(form.Handle()), (std::vector<WPARAM>{VK_F6}));
    EXPECT_EQ(form.offered, (std::vector<WPARAM>{VK_F5, VK_F6}));
}

TEST_F(DialogKeyHookTest, KeysPassUntouchedWithoutTheHookAndForOtherWindows) {
    {
        DialogKeyHook notInstalled;
        PostKeys(form.Edit());
        EXPECT_EQ(PumpKeysOf(form.Edit()), (std::vector<WPARAM>{VK_F5, VK_F6}));
    }
    {
        DialogKeyHook hook;
        hook.Install();
    } // gone with its owner
    PostKeys(form.Edit());
    EXPECT_EQ(PumpKeysOf(form.Edit()), (std::vector<WPARAM>{VK_F5, VK_F6}));
    EXPECT_TRUE(form.offered.empty());

    DialogKeyHook hook;
    hook.Install();
    plain = CreateWindowExA(0, "STATIC", "plain", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(plain, nullptr);
    PostKeys(plain);
    EXPECT_EQ(PumpKeysOf(plain), (std::vector<WPARAM>{VK_F5, VK_F6}));
    EXPECT_TRUE(form.offered.empty());
}

TEST_F(DialogKeyHookTest, OnlyAFormsOwnWindowLeadsBackToItsForm) {
    plain = CreateWindowExA(0, "STATIC", "plain", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Form::OfWindow(form.Handle()), &form);
    EXPECT_EQ(Form::OfWindow(form.Edit()), nullptr);
    EXPECT_EQ(Form::OfWindow(plain), nullptr);
    EXPECT_EQ(Form::OfWindow(nullptr), nullptr);
    const HWND closed = form.Handle();
    form.Unload();
    EXPECT_EQ(Form::OfWindow(closed), nullptr);
}

} // namespace
} // namespace qvl::win32
