#pragma once
// The registry as the installer sees it: ANSI names, explicit access masks
// (which carry the 64-bit view flag) and Windows status codes.

#include "setup/platform/win_errors.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qvl {

// The predefined root keys, as their 32-bit values.
namespace regroot {
inline constexpr uint32_t kClassesRoot = 0x80000000;
inline constexpr uint32_t kCurrentUser = 0x80000001;
inline constexpr uint32_t kLocalMachine = 0x80000002;
inline constexpr uint32_t kUsers = 0x80000003;
} // namespace regroot

namespace regtype {
inline constexpr uint32_t kNone = 0;
inline constexpr uint32_t kSz = 1;
inline constexpr uint32_t kExpandSz = 2;
inline constexpr uint32_t kBinary = 3;
inline constexpr uint32_t kDword = 4;
inline constexpr uint32_t kMultiSz = 7;
inline constexpr uint32_t kQword = 11;
} // namespace regtype

namespace regaccess {
inline constexpr uint32_t kQueryValue = 0x0001;
inline constexpr uint32_t kSetValue = 0x0002;
inline constexpr uint32_t kCreateSubKey = 0x0004;
inline constexpr uint32_t kEnumerateSubKeys = 0x0008;
inline constexpr uint32_t kNotify = 0x0010;
inline constexpr uint32_t kCreateLink = 0x0020;
inline constexpr uint32_t kWow64_64Key = 0x0100;
inline constexpr uint32_t kWow64_32Key = 0x0200;
inline constexpr uint32_t kRead = 0x20019;
} // namespace regaccess

// An open key; 0 is no key. Close every key that an Open or Create handed out.
using RegKeyHandle = uintptr_t;

struct RegOpenResult {
    WinError status = winerr::kSuccess;
    RegKeyHandle key = 0;
};

struct RegValueInfo {
    WinError status = winerr::kSuccess;
    uint32_t type = regtype::kNone;
    uint32_t size = 0; // bytes
};

struct RegValueData {
    WinError status = winerr::kSuccess;
    uint32_t type = regtype::kNone;
    std::vector<uint8_t> bytes; // as many as the value holds
};

class Registry {
  public:
    virtual ~Registry() = default;

    virtual RegOpenResult OpenKey(uint32_t root, const std::string& subkey, uint32_t access) = 0;
    // RegCreateKeyEx without class or security attributes, non-volatile; an
    // existing key is opened.
    virtual RegOpenResult CreateKey(uint32_t root, const std::string& subkey, uint32_t access) = 0;
    virtual void CloseKey(RegKeyHandle key) = 0;

    // Type and size of a value without reading it.
    virtual RegValueInfo QueryValueInfo(RegKeyHandle key, const std::string& name) = 0;
    // Reads a value into a buffer of bufferSize bytes; a bigger value gives
    // ERROR_MORE_DATA.
    virtual RegValueData QueryValueData(RegKeyHandle key, const std::string& name,
                                        uint32_t bufferSize) = 0;
    virtual WinError SetValue(RegKeyHandle key, const std::string& name, uint32_t type,
                              std::span<const uint8_t> data) = 0;
    virtual WinError DeleteValue(RegKeyHandle key, const std::string& name) = 0;

    // RegDeleteKey: the subkey in the view the parent was opened in.
    virtual WinError DeleteSubkey(RegKeyHandle parent, const std::string& subkey) = 0;
    // RegDeleteKeyEx with an explicit view flag; ERROR_CALL_NOT_IMPLEMENTED
    // where the system lacks the call.
    virtual WinError DeleteSubkeyInView(RegKeyHandle parent, const std::string& subkey,
                                        uint32_t viewFlag) = 0;
};

} // namespace qvl
