/*
 * Saves and loads shell links through a shell link object that exposes IShellLinkA for the fields
 * and IPersistFile for the file. Both calls build the object the same way. A save sets the fields
 * in order and stops at the first failure, while a load keeps whatever fields it can read. COM
 * failures come back as Windows error numbers.
 */
#include "setup/platform/win32/win32_shell_links.h"

#include "setup/platform/win32/system_folder_as_current.h"
#include "setup/platform/win32/win32_com.h"

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <string>

namespace qvl::win32 {

namespace {

// A COM failure as a Windows error number.
WinError ErrorOf(HRESULT result) {
    // A FACILITY_WIN32 result carries the Windows error in its low word: 0x80070005 gives 5.
    if (HRESULT_FACILITY(result) == FACILITY_WIN32) return HRESULT_CODE(result);
    return ERROR_INVALID_FUNCTION;
}

std::wstring Wide(const std::string& text) {
    // With -1 the count includes the NUL: "abc" gives 4, and the string is cut back to 3 after
    // conversion.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

struct LinkObject {
    ComPtr<IShellLinkA> link;
    ComPtr<IPersistFile> file;
    HRESULT Create() {
        // Fails with CO_E_NOTINITIALIZED when COM can't be made ready on this thread.
        if (!EnsureComOnThisThread()) return CO_E_NOTINITIALIZED;
        HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IShellLinkA, link.Out());
        if (FAILED(result)) return result;
        return link->QueryInterface(IID_IPersistFile, file.Out());
    }
};

} // namespace

WinError Win32ShellLinks::SaveShellLink(const std::string& linkPath,
                                        const ShellLinkFields& fields) {
    LinkObject object;
    HRESULT result = object.Create();
    if (SUCCEEDED(result)) result = object.link->SetPath(fields.target.c_str());
    // Empty optional fields are left unset, while the description and show command are always
    // written.
    if (SUCCEEDED(result) && !fields.workingFolder.empty())
        result = object.link->SetWorkingDirectory(fields.workingFolder.c_str());
    if (SUCCEEDED(result) && !fields.arguments.empty())
        result = object.link->SetArguments(fields.arguments.c_str());
    if (SUCCEEDED(result) && !fields.iconFile.empty())
        result = object.link->SetIconLocation(fields.iconFile.c_str(), fields.iconIndex);
    if (SUCCEEDED(result)) result = object.link->SetDescription(fields.description.c_str());
    if (SUCCEEDED(result)) result = object.link->SetShowCmd(fields.showCommand);
    if (SUCCEEDED(result)) result = object.link->Resolve(nullptr, SLR_UPDATE);
    if (SUCCEEDED(result))
        WithSystemFolderAsCurrent(
            [&] { result = object.file->Save(Wide(linkPath).c_str(), FALSE); });
    return SUCCEEDED(result) ? winerr::kSuccess : ErrorOf(result);
}

LoadedShellLink Win32ShellLinks::LoadShellLink(const std::string& linkPath) {
    LinkObject object;
    HRESULT result = object.Create();
    // IPersistFile takes a wide path, so the ANSI path is converted first.
    if (SUCCEEDED(result)) result = object.file->Load(Wide(linkPath).c_str(), STGM_READ);
    if (FAILED(result)) return {ErrorOf(result), {}};

    LoadedShellLink loaded;
    char text[INFOTIPSIZE] = {};
    // The path getters get MAX_PATH of the larger buffer; a field whose getter fails keeps its
    // default.
    if (SUCCEEDED(object.link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH)))
        loaded.fields.target = text;
    // The shared buffer is cleared between reads so that a getter which succeeds without writing
    // can't pass on the previous field's text.
    text[0] = '\0';
    if (SUCCEEDED(object.link->GetWorkingDirectory(text, MAX_PATH)))
        loaded.fields.workingFolder = text;
    text[0] = '\0';
    if (SUCCEEDED(object.link->GetArguments(text, INFOTIPSIZE))) loaded.fields.arguments = text;
    text[0] = '\0';
    int icon = 0;
    if (SUCCEEDED(object.link->GetIconLocation(text, MAX_PATH, &icon))) {
        loaded.fields.iconFile = text;
        loaded.fields.iconIndex = icon;
    }
    text[0] = '\0';
    if (SUCCEEDED(object.link->GetDescription(text, INFOTIPSIZE))) loaded.fields.description = text;
    int show = 0;
    if (SUCCEEDED(object.link->GetShowCmd(&show))) loaded.fields.showCommand = show;
    return loaded;
}

} // namespace qvl::win32
