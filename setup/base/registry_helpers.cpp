/*
 * Wraps registry calls so that each opens its key with the access mask of the selected view, does
 * one operation and closes the key through OpenedKey on every return path. The Select methods set
 * the view from the policy, and it holds for every later call until changed. ReadValue leaves its
 * answer in lastRead_, which ValueExists reuses. WriteValue turns text or numbers into the bytes
 * the registry stores, while WriteStoredValue writes bytes captured by a read unchanged.
 */
#include "setup/base/registry_helpers.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>

namespace qvl {

namespace {

// Closes the key on every way out.
class OpenedKey {
  public:
    OpenedKey(Registry& registry, RegOpenResult opened)
        : registry_(registry), status_(opened.status), key_(opened.key) {}
    ~OpenedKey() {
        if (key_ != 0) registry_.CloseKey(key_);
    }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

    bool Ok() const { return status_ == 0 && key_ != 0; }
    // A nonzero status or a zero key both count as failure; when the open reported success but
    // gave no key, Status answers kInvalidHandle so a failed open never reads as 0.
    WinError Status() const { return status_ != 0 ? status_ : winerr::kInvalidHandle; }
    RegKeyHandle Get() const { return key_; }

  private:
    Registry& registry_;
    WinError status_;
    RegKeyHandle key_;
};

// True for at least two "%": "%PATH%" qualifies, "50%" does not.
bool HasTwoPercentSigns(const std::string& text) {
    size_t first = text.find('%');
    return first != std::string::npos && text.find('%', first + 1) != std::string::npos;
}

// A number becomes decimal text, so a DWORD given for a string type writes its digits; an empty
// variant gives empty text.
std::string TextOf(const RegistryData& data) {
    if (const auto* text = std::get_if<std::string>(&data)) return *text;
    if (const auto* number = std::get_if<uint32_t>(&data)) return std::to_string(*number);
    return {};
}

// A number given as decimal text, wrapped into 32 bits like the value it is stored as.
std::optional<uint32_t> NumberOf(const RegistryData& data) {
    if (const auto* number = std::get_if<uint32_t>(&data)) return *number;
    const auto* text = std::get_if<std::string>(&data);
    // An empty variant writes 0.
    if (text == nullptr) return 0u;
    int64_t value = 0;
    const char* end = text->data() + text->size();
    // from_chars takes an optional minus sign and decimal digits into 64 bits; any other
    // character, trailing text, an empty string or an out-of-range value gives nullopt.
    auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    // The cast keeps the low 32 bits: "-1" stores 4294967295 and "4294967296" stores 0.
    return static_cast<uint32_t>(value);
}

} // namespace

void RegistryHelpers::SelectInstallRegistryView() {
    view_ = policy_.InstallUses64BitView() ? k64BitRegistryView : kNormalRegistryView;
}

void RegistryHelpers::SelectStatementRegistryView() {
    view_ = policy_.StatementsUse64BitView() ? k64BitRegistryView : kNormalRegistryView;
}

bool RegistryHelpers::KeyExists(uint32_t root, const std::string& subkey) {
    OpenedKey key(registry_, registry_.OpenKey(root, subkey, view_.readAccessMask));
    return key.Ok();
}

void RegistryHelpers::ReadValue(uint32_t root, const std::string& subkey,
                                const std::string& valueName) {
    // Cleared first so that no field of an earlier read survives a failure.
    lastRead_ = {};
    OpenedKey key(registry_, registry_.OpenKey(root, subkey, view_.readAccessMask));
    if (!key.Ok()) {
        lastRead_.status = key.Status();
        return;
    }
    RegValueInfo info = registry_.QueryValueInfo(key.Get(), valueName);
    if (info.status != 0) {
        lastRead_.status = info.status;
        return;
    }
    RegValueData data = registry_.QueryValueData(key.Get(), valueName, info.size);
    lastRead_.status = data.status;
    if (data.status != 0) return;
    // The raw copy is kept for every type found, including one reported as unsupported below, so
    // an undo can restore it.
    lastRead_.stored = StoredRegistryValue{data.type, data.bytes};
    if (data.type == regtype::kSz || data.type == regtype::kExpandSz) {
        // The text ends at its terminating NUL, or with the data if it has none.
        auto end = std::find(data.bytes.begin(), data.bytes.end(), uint8_t(0));
        lastRead_.value = std::string(data.bytes.begin(), end);
    } else if (data.type == regtype::kDword && data.bytes.size() <= 4) {
        uint8_t bytes[4] = {};
        std::copy(data.bytes.begin(), data.bytes.end(), bytes);
        lastRead_.value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                          uint32_t(bytes[3]) << 24;
    } else {
        // Other types, and a DWORD of more than four bytes, leave a nonzero status although stored
        // is set.
        lastRead_.status = kUnsupportedValueType;
    }
}

bool RegistryHelpers::ValueExists(uint32_t root, const std::string& subkey,
                                  const std::string& valueName) {
    ReadValue(root, subkey, valueName);
    // Any failure, an unsupported type included, counts as absent.
    return lastRead_.status == 0;
}

WinError RegistryHelpers::CreateKey(uint32_t root, const std::string& subkey) {
    // The handle is closed again at once; only the status is returned.
    OpenedKey key(registry_, registry_.CreateKey(root, subkey, view_.writeAccessMask));
    return key.Ok() ? 0 : key.Status();
}

WriteValueResult RegistryHelpers::WriteValue(uint32_t root, const std::string& subkey,
                                             const std::string& valueName, const RegistryData& data,
                                             uint32_t type) {
    WriteValueResult result{0, type};
    // Example: "%TEMP%\x" asked as type 1 is written as type 2, and the returned type says so.
    if (type == regtype::kSz && HasTwoPercentSigns(TextOf(data))) result.type = regtype::kExpandSz;

    OpenedKey key(registry_, registry_.OpenKey(root, subkey, view_.writeAccessMask));
    if (!key.Ok()) {
        result.status = key.Status();
        return result;
    }
    if (result.type == regtype::kSz || result.type == regtype::kExpandSz) {
        std::string text = TextOf(data);
        // The stored size counts the terminating NUL.
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.c_str()),
                                       text.size() + 1);
        result.status = registry_.SetValue(key.Get(), valueName, result.type, bytes);
    } else if (result.type == regtype::kDword) {
        std::optional<uint32_t> number = NumberOf(data);
        // Text that is not a whole decimal number is refused before anything is written.
        if (!number) {
            result.status = winerr::kInvalidParameter;
            return result;
        }
        // Little-endian, the order ReadValue decodes.
        const uint8_t bytes[4] = {uint8_t(*number), uint8_t(*number >> 8), uint8_t(*number >> 16),
                                  uint8_t(*number >> 24)};
        result.status = registry_.SetValue(key.Get(), valueName, result.type, bytes);
    }
    return result;
}

WinError RegistryHelpers::WriteStoredValue(uint32_t root, const std::string& subkey,
                                           const std::string& valueName,
                                           const StoredRegistryValue& value) {
    OpenedKey key(registry_, registry_.OpenKey(root, subkey, view_.writeAccessMask));
    if (!key.Ok()) return key.Status();
    return registry_.SetValue(key.Get(), valueName, value.type, value.bytes);
}

WinError RegistryHelpers::DeleteValue(uint32_t root, const std::string& subkey,
                                      const std::string& valueName) {
    OpenedKey key(registry_, registry_.OpenKey(root, subkey, view_.writeAccessMask));
    if (!key.Ok()) return key.Status();
    return registry_.DeleteValue(key.Get(), valueName);
}

WinError RegistryHelpers::DeleteKey(uint32_t root, const std::string& parentKey,
                                    const std::string& subkeyName) {
    OpenedKey key(registry_, registry_.OpenKey(root, parentKey, view_.writeAccessMask));
    if (!key.Ok()) return key.Status();
    // The parent key itself is still opened with the mask of view_.
    if (policy_.StatementsUse64BitView())
        return registry_.DeleteSubkeyInView(key.Get(), subkeyName, regaccess::kWow64_64Key);
    return registry_.DeleteSubkey(key.Get(), subkeyName);
}

} // namespace qvl
