#pragma once
// Notice1: the small modal window through which every message reaches the user.

#include <functional>
#include <string>

#include "setup/platform/win32/win32_handle.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

struct NoticeContent {
    std::string caption;       // message 22
    std::string okText;        // message 23
    std::string keepLogText;   // message 24
    std::string notRebootText; // message 41
    std::string text;          // TheCaptionLine
    bool offerKeepLog = false;
    bool offerRestartLater = false;
    // Gives a control the font of the active language, when it needs one.
    std::function<void(HWND)> applyLanguageFont;
};

struct NoticeAnswer {
    bool logNotKept = false; // the keep-log box was offered and left cleared
    bool restartNow = false; // the restart-later box was offered and left cleared
};

class NoticeForm : public Form {
  public:
    ~NoticeForm() override { Unload(); } // the notice goes before its hidden owner
    // Shows the notice modally over owner and returns when it was closed.
    NoticeAnswer ShowModal(const NoticeContent& content, HWND owner);

  private:
    void Load(const NoticeContent& content, HWND owner);
    int LabelHeightTwips(const std::string& text, int widthTwips) const;
    void RecordAnswer();
    void OnCommand(int id) override;
    bool OnQueryUnload() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND image_ = nullptr, label_ = nullptr, button_ = nullptr;
    HWND keepLog_ = nullptr, notReboot_ = nullptr;
    NoticeAnswer answer_;
    OwnedWindow hiddenOwner_;
};

} // namespace qvl::win32
