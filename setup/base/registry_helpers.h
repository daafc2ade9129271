#pragma once
// The registry wrappers every step uses: each opens its key with the masks of
// the selected view, does one thing, closes the key and answers with the
// Windows status (0 for success).

#include "setup/base/registry_view.h"
#include "setup/platform/registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qvl {

// A value as the wrappers read or write it.
using RegistryData = std::variant<std::monostate, std::string, uint32_t>;

// The status of a read that found a value of a type other than text or number.
inline constexpr WinError kUnsupportedValueType = static_cast<WinError>(-1);

// A value exactly as the registry holds it, whatever its type.
struct StoredRegistryValue {
    uint32_t type = regtype::kNone;
    std::vector<uint8_t> bytes;
    friend bool operator==(const StoredRegistryValue&, const StoredRegistryValue&) = default;
};

struct LastReadValue {
    RegistryData value;                 // empty, the text (not expanded) or the number
    WinError status = winerr::kSuccess; // or kUnsupportedValueType
    // Whenever a value was found, also one of a type that counts as absent, so that
    // what undoes a change can put it back as it was.
    std::optional<StoredRegistryValue> stored;
};

struct WriteValueResult {
    WinError status = winerr::kSuccess;
    uint32_t type = 0; // the type written: REG_SZ can become REG_EXPAND_SZ
};

class RegistryHelpers {
  public:
    explicit RegistryHelpers(Registry& registry) : registry_(registry) {}

    void SetPolicy(const RegistryViewPolicy& policy) { policy_ = policy; }
    void SelectNormalRegistryView() { view_ = kNormalRegistryView; }
    // The native view of 64-bit Windows, whatever the settings say.
    void Select64BitRegistryView() { view_ = k64BitRegistryView; }
    void SelectInstallRegistryView();
    void SelectStatementRegistryView();
    const RegistryView& View() const { return view_; }

    bool KeyExists(uint32_t root, const std::string& subkey);
    // Fills LastRead().
    void ReadValue(uint32_t root, const std::string& subkey, const std::string& valueName);
    bool ValueExists(uint32_t root, const std::string& subkey, const std::string& valueName);
    const LastReadValue& LastRead() const { return lastRead_; }

    WinError CreateKey(uint32_t root, const std::string& subkey);
    // type 1 (REG_SZ), 2 (REG_EXPAND_SZ) or 4 (REG_DWORD); a REG_SZ text with
    // two "%" is written as REG_EXPAND_SZ. Other types write nothing. The key
    // must exist.
    WriteValueResult WriteValue(uint32_t root, const std::string& subkey,
                                const std::string& valueName, const RegistryData& data,
                                uint32_t type);
    // Writes a value back with the type and bytes it had. The key must exist.
    WinError WriteStoredValue(uint32_t root, const std::string& subkey,
                              const std::string& valueName, const StoredRegistryValue& value);
    WinError DeleteValue(uint32_t root, const std::string& subkey, const std::string& valueName);
    // Deletes parentKey's subkey subkeyName; with the statements in the 64-bit
    // view the delete names that view explicitly, whichever view is selected.
    WinError DeleteKey(uint32_t root, const std::string& parentKey, const std::string& subkeyName);

  private:
    Registry& registry_;
    RegistryViewPolicy policy_;
    RegistryView view_ = kNormalRegistryView;
    LastReadValue lastRead_;
};

} // namespace qvl
