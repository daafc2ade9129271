/*
 * Wraps SHBrowseForFolderA with BrowseCallback, which receives the caller's initial folder string
 * through BROWSEINFOA's lParam. The callback selects that folder on opening, shows each
 * selection's path in the status line, enables OK only when there is a file-system path, and keeps
 * the dialog open on a typed path that fails validation.
 */
#include "setup/ui/win32/folder_dialog.h"

#include <shlobj.h>

#include "setup/platform/win32/win32_handle.h"

namespace qvl::win32 {

namespace {

int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
    switch (message) {
    case BFFM_INITIALIZED: {
        // data is &initialFolder, which lives through the modal call; an empty string leaves the
        // dialog's own starting selection.
        const auto* initial = reinterpret_cast<const std::string*>(data);
        if (initial && !initial->empty())
            SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE,
                         reinterpret_cast<LPARAM>(initial->c_str()));
        break;
    }
    case BFFM_SELCHANGED: {
        char path[MAX_PATH] = {};
        if (SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), path))
            SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
        // A selection with no file-system path leaves the buffer empty, which disables OK.
        SendMessageA(dialog, BFFM_ENABLEOK, 0, path[0] != '\0');
        break;
    }
    case BFFM_VALIDATEFAILEDA: {
        const std::string status =
            std::string("Path invalid: ") + reinterpret_cast<const char*>(lParam);
        SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(status.c_str()));
        SendMessageA(dialog, BFFM_ENABLEOK, 0, FALSE);
        return 1; // keep the dialog open
    }
    default:
        break;
    }
    return 0;
}

} // namespace

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& initialFolder,
                                           const std::string& title) {
    const std::string shownTitle = title.empty() ? "Choose Folder" : title;
    char display[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = shownTitle.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_VALIDATE;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&initialFolder);
    const HRESULT com = CoInitialize(nullptr);
    std::optional<std::string> chosen;
    if (CoTaskMemory<ITEMIDLIST> list{SHBrowseForFolderA(&info)}) {
        char path[MAX_PATH] = {};
        if (SHGetPathFromIDListA(list.Get(), path)) chosen = path;
    }
    // SUCCEEDED covers S_FALSE as well, so each successful CoInitialize, including one on an
    // already initialised thread, is balanced.
    if (SUCCEEDED(com)) CoUninitialize();
    return chosen;
}

} // namespace qvl::win32
