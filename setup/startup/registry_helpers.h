#pragma once
// The registry wrappers every step uses: each opens its key with the masks of
// the selected view, does one thing, closes the key and answers with the
// Windows status (0 for success).

#include "setup/platform/registry.h"
#include "setup/startup/registry_view.h"

#include <cstdint>
#include <string>
#include <variant>

namespace qvl {

// A value as the wrappers read or write it.
using RegistryData = std::variant<std::monostate, std::string, uint32_t>;

struct LastReadValue {
    RegistryData value; // empty, the text (not expanded) or the number
    int32_t status = 0; // Windows status; -1 for a type other than text or number
};

struct WriteValueResult {
    int32_t status = 0;
    uint32_t type = 0; // the type written: REG_SZ can become REG_EXPAND_SZ
};

class RegistryHelpers {
  public:
    explicit RegistryHelpers(Registry& registry) : registry_(registry) {}

    void SetPolicy(const RegistryViewPolicy& policy) { policy_ = policy; }
    void SelectNormalRegistryView() { view_ = kNormalRegistryView; }
    void SelectInstallRegistryView();
    void SelectStatementRegistryView();
    const RegistryView& View() const { return view_; }

    bool KeyExists(uint32_t root, const std::string& subkey);
    // Fills LastRead().
    void ReadValue(uint32_t root, const std::string& subkey, const std::string& valueName);
    bool ValueExists(uint32_t root, const std::string& subkey, const std::string& valueName);
    const LastReadValue& LastRead() const { return lastRead_; }

    int32_t CreateKey(uint32_t root, const std::string& subkey);
    // type 1 (REG_SZ), 2 (REG_EXPAND_SZ) or 4 (REG_DWORD); a REG_SZ text with
    // two "%" is written as REG_EXPAND_SZ. Other types write nothing. The key
    // must exist.
    WriteValueResult WriteValue(uint32_t root, const std::string& subkey,
                                const std::string& valueName, const RegistryData& data,
                                uint32_t type);
    int32_t DeleteValue(uint32_t root, const std::string& subkey, const std::string& valueName);
    // Deletes parentKey's subkey subkeyName; with the statements in the 64-bit
    // view the delete names that view explicitly, whichever view is selected.
    int32_t DeleteKey(uint32_t root, const std::string& parentKey, const std::string& subkeyName);

  private:
    Registry& registry_;
    RegistryViewPolicy policy_;
    RegistryView view_ = kNormalRegistryView;
    LastReadValue lastRead_;
};

} // namespace qvl
