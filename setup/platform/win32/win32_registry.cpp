/*
 * Maps the Registry interface onto the ANSI registry calls. Keys cross the interface as opaque
 * RegKeyHandle numbers. OpenKey and CreateKey release an open key into one, the value and delete
 * calls cast it back to an HKEY, and CloseKey takes it back to close it. Every status comes back
 * as the registry's own Windows error number.
 */
#include "setup/platform/win32/win32_registry.h"

#include <windows.h>

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_wow64_view.h"

namespace qvl::win32 {

namespace {

// The predefined keys are sign-extended 32-bit values on 64-bit Windows.
HKEY RootKey(uint32_t root) {
    // A root with the top bit set, such as 0x80000002, becomes 0xFFFFFFFF80000002 on a 64-bit
    // build because it goes through the signed LONG first.
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
}

HKEY KeyOf(RegKeyHandle key) {
    return reinterpret_cast<HKEY>(key);
}
RegKeyHandle HandleOf(HKEY key) {
    return reinterpret_cast<RegKeyHandle>(key);
}

// The registry answers with a LONG that holds the same Windows error number.
WinError StatusOf(LONG status) {
    return static_cast<WinError>(status);
}

// RegDeleteKeyEx exists from 64-bit XP on; older systems must still load us.
using DeleteKeyExFn = LONG(WINAPI*)(HKEY, LPCSTR, REGSAM, DWORD);

DeleteKeyExFn FindDeleteKeyEx() {
    HMODULE advapi = GetModuleHandleA("advapi32.dll");
    if (advapi == nullptr) return nullptr;
    // Null when the function is missing, which DeleteSubkeyInView turns into
    // ERROR_CALL_NOT_IMPLEMENTED.
    return reinterpret_cast<DeleteKeyExFn>(
        reinterpret_cast<void*>(GetProcAddress(advapi, "RegDeleteKeyExA")));
}

} // namespace

RegOpenResult Win32Registry::OpenKey(uint32_t root, const std::string& subkey, uint32_t access) {
    RegistryKey key;
    const WinError status = StatusOf(
        RegOpenKeyExA(RootKey(root), subkey.c_str(), 0, ViewedAccess(root, access), key.Put()));
    // On failure the handle is 0 and nothing is handed out.
    if (status != ERROR_SUCCESS) return {status, 0};
    // Release hands ownership to the caller, who must give it back through CloseKey.
    return {status, HandleOf(key.Release())};
}

RegOpenResult Win32Registry::CreateKey(uint32_t root, const std::string& subkey, uint32_t access) {
    RegistryKey key;
    DWORD disposition = 0;
    const WinError status =
        StatusOf(RegCreateKeyExA(RootKey(root), subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 ViewedAccess(root, access), nullptr, key.Put(), &disposition));
    if (status != ERROR_SUCCESS) return {status, 0};
    return {status, HandleOf(key.Release())};
}

void Win32Registry::CloseKey(RegKeyHandle key) {
    RegistryKey closing(KeyOf(key)); // the key handed out by OpenKey or CreateKey
}

RegValueInfo Win32Registry::QueryValueInfo(RegKeyHandle key, const std::string& name) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    // Null data with a size pointer asks only for the type and byte count, so callers can size the
    // buffer for QueryValueData.
    const WinError status =
        StatusOf(RegQueryValueExA(KeyOf(key), name.c_str(), nullptr, &type, nullptr, &size));
    if (status != ERROR_SUCCESS) return {status, REG_NONE, 0};
    return {status, type, size};
}

RegValueData Win32Registry::QueryValueData(RegKeyHandle key, const std::string& name,
                                           uint32_t bufferSize) {
    RegValueData result;
    // One spare byte so that an empty value still has a buffer to point at.
    result.bytes.assign(static_cast<size_t>(bufferSize) + 1, 0);
    DWORD type = REG_NONE;
    // The call may fill bufferSize bytes only; a larger value fails with ERROR_MORE_DATA and comes
    // back with no bytes.
    DWORD size = bufferSize;
    result.status = StatusOf(
        RegQueryValueExA(KeyOf(key), name.c_str(), nullptr, &type, result.bytes.data(), &size));
    if (result.status != ERROR_SUCCESS) {
        result.bytes.clear();
        return result;
    }
    result.type = type;
    // Trimmed to the size actually written, which drops the spare byte and any unused room.
    result.bytes.resize(size);
    return result;
}

WinError Win32Registry::SetValue(RegKeyHandle key, const std::string& name, uint32_t type,
                                 std::span<const uint8_t> data) {
    return StatusOf(RegSetValueExA(KeyOf(key), name.c_str(), 0, type, data.data(),
                                   static_cast<DWORD>(data.size())));
}

WinError Win32Registry::DeleteValue(RegKeyHandle key, const std::string& name) {
    return StatusOf(RegDeleteValueA(KeyOf(key), name.c_str()));
}

WinError Win32Registry::DeleteSubkey(RegKeyHandle parent, const std::string& subkey) {
    return StatusOf(RegDeleteKeyA(KeyOf(parent), subkey.c_str()));
}

WinError Win32Registry::DeleteSubkeyInView(RegKeyHandle parent, const std::string& subkey,
                                           uint32_t viewFlag) {
    // Looked up once per process, on the first call.
    static const DeleteKeyExFn deleteKeyEx = FindDeleteKeyEx();
    if (deleteKeyEx == nullptr) return ERROR_CALL_NOT_IMPLEMENTED;
    return StatusOf(deleteKeyEx(KeyOf(parent), subkey.c_str(), viewFlag, 0));
}

} // namespace qvl::win32
