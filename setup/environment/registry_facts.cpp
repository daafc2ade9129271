/*
 * Opens a key for reading in the requested view; OpenedKey closes it on every way out. The key is
 * then either only tested or read, and the value type is turned into text.
 */
#include "setup/environment/registry_facts.h"

#include <cstring>

namespace qvl {

namespace {

// Closes the key on every path out.
class OpenedKey {
  public:
    // The key is opened in the constructor. Ok needs status 0 and a non-null handle, and the
    // destructor closes only such a key.
    OpenedKey(Registry& registry, uint32_t root, const std::string& subkey, uint32_t viewFlag)
        : registry_(registry),
          opened_(registry.OpenKey(root, subkey, regaccess::kRead | viewFlag)) {}
    ~OpenedKey() {
        if (opened_.status == 0 && opened_.key) registry_.CloseKey(opened_.key);
    }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    bool Ok() const { return opened_.status == 0 && opened_.key; }
    RegKeyHandle Key() const { return opened_.key; }

  private:
    Registry& registry_;
    RegOpenResult opened_;
};

// The largest value size passed to QueryValueData.
constexpr uint32_t kMaxValueBytes = 4096;

} // namespace

bool RegistryKeyExists(Registry& registry, uint32_t root, const std::string& subkey,
                       uint32_t viewFlag) {
    return OpenedKey(registry, root, subkey, viewFlag).Ok();
}

std::optional<std::string> ReadRegistryText(Registry& registry, uint32_t root,
                                            const std::string& subkey, const std::string& name,
                                            uint32_t viewFlag) {
    OpenedKey key(registry, root, subkey, viewFlag);
    if (!key.Ok()) return std::nullopt;
    const RegValueData data = registry.QueryValueData(key.Key(), name, kMaxValueBytes);
    if (data.status != 0) return std::nullopt;
    // A DWORD is read from its first four bytes in the machine's byte order, so bytes 10 00 00 00
    // give "16" on little-endian Windows.
    if (data.type == regtype::kDword && data.bytes.size() >= 4) {
        uint32_t number = 0;
        std::memcpy(&number, data.bytes.data(), 4);
        return std::to_string(number);
    }
    if (data.type == regtype::kSz || data.type == regtype::kExpandSz) {
        std::string text(data.bytes.begin(), data.bytes.end());
        // The text stops at the first NUL, dropping the terminator and anything after it; text
        // without a NUL stays whole.
        return text.substr(0, text.find('\0'));
    }
    // Any other type, or a DWORD shorter than four bytes, gives nothing.
    return std::nullopt;
}

} // namespace qvl
