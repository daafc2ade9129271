#include "setup/ui/notice_layout.h"

namespace qvl {

NoticeLayout LayoutNoticeWithHeights(size_t captionLength, int heightAtDesignWidth,
                                     int heightAtFinalWidth) {
    NoticeLayout l;
    l.image = {180, 240, 720, 720};
    l.label = {1080, 240, kNoticeLabelWidth, heightAtDesignWidth};
    l.button = {0, 0, 2052, 612};
    l.keepLogCheck = {0, 0, 2292, 732};
    l.notRebootCheck = {0, 0, 2292, 732};

    // The buttons sit under the label as it was laid out at the design width.
    const int buttonTop = l.label.top + l.label.height + 200;
    l.button.top = l.keepLogCheck.top = l.notRebootCheck.top = buttonTop;
    l.formHeight = l.button.top + l.button.height + 600;

    // A long text gets a wider label; the label then re-fits its height.
    if (captionLength > 40) {
        l.label.width = kNoticeWideLabelWidth;
        l.label.height = heightAtFinalWidth;
    }
    l.formWidth = l.label.left + l.label.width + 200;

    l.button.left = l.formWidth / 2 - l.button.width / 2;
    l.notRebootCheck.left = l.button.left + l.button.width + 80;
    const int keepLeft = l.button.left - l.keepLogCheck.width - 10;
    l.keepLogCheck.left = keepLeft > 0 ? keepLeft : 1;
    return l;
}

} // namespace qvl
