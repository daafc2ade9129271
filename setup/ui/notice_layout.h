#pragma once
// Layout of the notice window, in twips, from the height its text label takes.

#include <cstddef>
#include <string_view>

#include "setup/base/text_length.h"

namespace qvl {

struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
};

struct NoticeLayout {
    TwipRect image, label, button, keepLogCheck, notRebootCheck;
    int formWidth = 0, formHeight = 0;
};

inline constexpr int kNoticeLabelWidth = 4932;
inline constexpr int kNoticeWideLabelWidth = 6612;

// captionLength: characters of the notice text. labelHeightAt(width) gives the
// automatic height of the word-wrapped label at a width (both in twips).
template <typename HeightAt>
NoticeLayout LayoutNotice(size_t captionLength, HeightAt labelHeightAt);

NoticeLayout LayoutNoticeWithHeights(size_t captionLength, int heightAtDesignWidth,
                                     int heightAtFinalWidth);

// The layout for the notice text itself, measured in characters of the code page.
template <typename HeightAt>
NoticeLayout LayoutNotice(std::string_view text, LeadByteTest isLeadByte, HeightAt labelHeightAt) {
    return LayoutNotice(CharacterCount(text, isLeadByte), labelHeightAt);
}

template <typename HeightAt>
NoticeLayout LayoutNotice(size_t captionLength, HeightAt labelHeightAt) {
    const int finalWidth = captionLength > 40 ? kNoticeWideLabelWidth : kNoticeLabelWidth;
    return LayoutNoticeWithHeights(captionLength, labelHeightAt(kNoticeLabelWidth),
                                   labelHeightAt(finalWidth));
}

} // namespace qvl
