// The handle owners and the font cache against real Win32 objects: what they
// hold is closed when they end, and not before.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/platform/win32/win32_handle.h"
#include "setup/ui/win32/font_cache.h"

namespace qvl::win32 {
namespace {

// GetObjectType gives 0 for a handle that no longer names a live GDI object, so the tests use this
// to see whether an owner has deleted its font.
bool IsGdiObject(HGDIOBJ object) {
    return GetObjectType(object) != 0;
}

TEST(Win32Handles, FileIsClosedWhenItsOwnerLetsGo) {
    // QVL_WORK_DIR is pasted in as a string literal, so the path is fixed when the tests are
    // built.
    const std::string path = QVL_WORK_DIR "\\owned-file.txt";
    // Share mode 0 makes any second open fail while some handle to the file is still open, so the
    // Valid() of a fresh open shows whether an earlier owner still holds it.
    auto openExclusive = [&] {
        return FileHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    FileHandle first = openExclusive();
    ASSERT_TRUE(first.Valid());
    EXPECT_FALSE(openExclusive().Valid()); // still open: no sharing
    FileHandle moved = std::move(first);
    // Moving hands the handle to the new owner without closing it; the empty moved-from owner
    // closes nothing when it ends.
    EXPECT_FALSE(openExclusive().Valid()); // the move kept it open
    moved.Reset();
    FileHandle again = openExclusive();
    // After Reset the first handle is closed, so the exclusive open now succeeds.
    EXPECT_TRUE(again.Valid());
    again.Reset();
    DeleteFileA(path.c_str());

    // CreateFileA reports failure with INVALID_HANDLE_VALUE rather than null, so Valid() must
    // count that value as empty.
    const FileHandle missing(CreateFileA("C:\\no\\such\\folder\\file.txt", GENERIC_READ, 0, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(missing.Valid());
}

TEST(Win32Handles, KernelObjectEndsWithItsLastOwner) {
    // The process id keeps the name apart from other test runs; a named event lasts only while
    // some handle to it is open.
    const std::string name = "QVL-owned-event-" + std::to_string(GetCurrentProcessId());
    auto exists = [&] {
        // The temporary owner closes the handle it opened at once, so the check itself never keeps
        // the event alive.
        return KernelHandle(OpenEventA(SYNCHRONIZE, FALSE, name.c_str())).Valid();
    };
    KernelHandle event(CreateEventA(nullptr, TRUE, FALSE, name.c_str()));
    ASSERT_TRUE(event.Valid());
    EXPECT_TRUE(exists());
    event.Reset();
    EXPECT_FALSE(exists());
}

TEST(Win32Handles, RegistryKeyFilledThroughPutIsClosed) {
    auto usable = [](HKEY key) {
        DWORD subkeys = 0;
        return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    };
    RegistryKey key;
    // Put hands RegOpenKeyExA the address of the owner's slot, so the opened key lands straight in
    // the owner.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, key.Put()), ERROR_SUCCESS);
    // A raw copy is kept past Reset so the key can be queried after its owner has closed it.
    const HKEY seen = key.Get();
    EXPECT_TRUE(usable(seen));
    key.Reset();
    EXPECT_FALSE(usable(seen));
}

TEST(Win32Handles, GdiObjectIsDeletedAndSelectionPutBack) {
    FontHandle font(
        CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
    const HFONT seen = font.Get();
    ASSERT_TRUE(IsGdiObject(seen));

    const PenHandle pen(CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
    {
        const WindowDc screen = DcOf(nullptr);
        ASSERT_TRUE(screen.Valid());
        const HGDIOBJ before = GetCurrentObject(screen.Get(), OBJ_PEN);
        {
            // SelectInto returns what the DC held before, and when the owner ends it selects that
            // object back.
            const SelectedObject selected = SelectInto(screen.Get(), pen.Get());
            EXPECT_EQ(selected.Get(), before);
            EXPECT_EQ(GetCurrentObject(screen.Get(), OBJ_PEN), pen.Get());
        }
        // Locals end in reverse order: the selection is undone and the DC released before `pen`,
        // declared earlier, ends.
        EXPECT_EQ(GetCurrentObject(screen.Get(), OBJ_PEN), before);
    }

    font.Reset();
    EXPECT_FALSE(IsGdiObject(seen));
}

// A negative lfHeight asks for a character height, not a cell height; lstrcpynW cuts the name to
// LF_FACESIZE and always ends it with a NUL.
LOGFONTW FontOfHeight(int height) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, L"Arial", LF_FACESIZE);
    return lf;
}

TEST(FontCache, SameDescriptionSameFont) {
    FontCache cache;
    LOGFONTW lf = FontOfHeight(-16);
    const HFONT first = cache.Font(lf);
    ASSERT_NE(first, nullptr);
    // Bytes after the face name's end are not part of the description.
    lf.lfFaceName[LF_FACESIZE - 1] = L'x';
    EXPECT_EQ(cache.Font(lf), first);
    // Only a changed weight makes a new description, so the cache holds two fonts.
    lf.lfWeight = FW_BOLD;
    EXPECT_NE(cache.Font(lf), first);
    EXPECT_EQ(cache.Size(), 2u);
}

TEST(FontCache, OwnsEveryFontHoweverManyAndDeletesThemAtTheEnd) {
    std::vector<HFONT> made;
    {
        FontCache cache;
        // Heights run from -8 to -79, giving 72 distinct descriptions, each with its own font.
        for (int height = -8; height > -80; --height)
            made.push_back(cache.Font(FontOfHeight(height)));
        for (HFONT font : made)
            EXPECT_TRUE(IsGdiObject(font));
        EXPECT_EQ(cache.Size(), made.size());
    }
    // The cache has ended, so every font it made must be deleted.
    for (HFONT font : made)
        EXPECT_FALSE(IsGdiObject(font));
}

} // namespace
} // namespace qvl::win32
