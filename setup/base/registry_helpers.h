#pragma once
// The registry wrappers every step uses: each opens its key with the masks of
// the selected view, does one thing, closes the key and answers with the
// Windows status (0 for success).

#include "setup/base/registry_view.h"
#include "setup/platform/registry.h"

#include <cstdint>
#include <string>
#include <variant>

namespace qvl {

// A value as the wrappers read or write it.
using RegistryData = std::variant<std::monostate, std::string, uint32_t>;

// The status of a read that found a value of a type other than text or number.
inline constexpr WinError kUnsupportedValueType = static_cast<WinError>(-1);

struct LastReadValue {
    RegistryData value;                 // empty, the text (not expanded) or the number
    WinError status = winerr::kSuccess; // or kUnsupportedValueType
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
