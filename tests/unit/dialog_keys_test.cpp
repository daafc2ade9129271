/*
 * Checks three decisions a dialog makes from the focused control and its default and cancel
 * buttons. They are where Enter goes, where Esc goes, and which button is drawn as the default.
 * One table of cases drives all three, so each case pins the three answers together.
 */
#include "setup/ui/dialog_keys.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

// Distinct control ids for the cases.
constexpr int kNext = 1, kCancel = 2, kBack = 3, kLink = 4, kList = 5, kBox = 6;

TEST(DialogKeys, EnterPressesTheFocusedButtonElseTheDefaultAndTheDefaultLookFollows) {
    struct Case {
        const char* name;
        FocusedControl focus;
        KeyButtons buttons;
        int enter, escape, looksDefault;
    };
    // The default button comes first and the cancel button second, as the cases with kNoButton in
    // either place show.
    const KeyButtons wizard{kNext, kCancel};
    const Case cases[] = {
        {"on the default button", {FocusKind::PushButton, kNext}, wizard, kNext, kCancel, kNext},
        {"on Cancel: Cancel, not Next",
         {FocusKind::PushButton, kCancel},
         wizard,
         kCancel,
         kCancel,
         kCancel},
        {"on Back: Back, not Next", {FocusKind::PushButton, kBack}, wizard, kBack, kCancel, kBack},
        {"on a check box", {FocusKind::Other, kBox}, wizard, kNext, kCancel, kNext},
        {"nothing focused", {}, wizard, kNext, kCancel, kNext},
        {"on the link: it opens, no button looks default",
         {FocusKind::Link, kLink},
         wizard,
         kLink,
         kCancel,
         kNoButton},
        {"on the folder list: it opens",
         {FocusKind::List, kList},
         wizard,
         kList,
         kCancel,
         kNoButton},
        {"an open drop-down list closes itself",
         {FocusKind::OpenList, kList},
         wizard,
         kNoButton,
         kNoButton,
         kNoButton},
        {"no usable default: Enter does nothing",
         {FocusKind::Other, kBox},
         {kNoButton, kCancel},
         kNoButton,
         kCancel,
         kNoButton},
        {"no cancel button: Esc does nothing",
         {FocusKind::Other, kBox},
         {kNext, kNoButton},
         kNext,
         kNoButton,
         kNext},
        {"a focused button without a default",
         {FocusKind::PushButton, kCancel},
         {kNoButton, kCancel},
         kCancel,
         kCancel,
         kCancel},
    };
    // A focused push button takes Enter and the default look. A link or list takes Enter while no
    // button looks default. An open drop-down list takes neither Enter nor Esc.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EnterTarget(c.focus, c.buttons), c.enter);
        EXPECT_EQ(EscapeTarget(c.focus, c.buttons), c.escape);
        EXPECT_EQ(DefaultLookButton(c.focus, c.buttons), c.looksDefault);
    }
}

} // namespace
} // namespace qvl
