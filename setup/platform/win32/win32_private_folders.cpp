#include "setup/platform/win32/win32_engine_services.h"
#include "setup/platform/win32/win32_handle.h"

#include <windows.h>

#include <ntsecapi.h>
#include <sddl.h>

#include <memory>
#include <optional>
#include <vector>

namespace qvl::win32 {

namespace {

struct LocalMemoryFree {
    void operator()(void* memory) const { LocalFree(memory); }
};
template <typename T> using LocalMemory = std::unique_ptr<T, LocalMemoryFree>;

// The current user's SID as text, such as "S-1-5-21-...".
std::optional<std::string> CurrentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::nullopt;
    FileHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return std::nullopt;
    char* text = nullptr;
    if (!ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return std::nullopt;
    LocalMemory<char> ownedText(text);
    return std::string(text);
}

// Full control for the user and the system only, not inherited from the
// parent, passed on to everything made inside.
LocalMemory<void> PrivateSecurityDescriptor() {
    std::optional<std::string> sid = CurrentUserSid();
    if (!sid) return nullptr;
    std::string sddl = "D:P(A;OICI;FA;;;" + *sid + ")(A;OICI;FA;;;SY)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return nullptr;
    return LocalMemory<void>(descriptor);
}

std::optional<std::string> RandomName() {
    unsigned char bytes[12];
    if (!RtlGenRandom(bytes, sizeof bytes)) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = "qvl-";
    for (unsigned char byte : bytes) {
        name += kHex[byte >> 4];
        name += kHex[byte & 0x0F];
    }
    return name;
}

} // namespace

PrivateFolderResult Win32PrivateFolders::CreatePrivateFolder(const std::string& parent) {
    LocalMemory<void> descriptor = PrivateSecurityDescriptor();
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
    // Systems without access lists (and a failed descriptor) get the folder
    // with the temp folder's own protection; the fresh random name still
    // keeps others from preparing it.
    SECURITY_ATTRIBUTES* security = descriptor ? &attributes : nullptr;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::optional<std::string> name = RandomName();
        if (!name) return {ERROR_GEN_FAILURE, {}};
        std::string path = parent + "\\" + *name;
        if (CreateDirectoryA(path.c_str(), security)) return {ERROR_SUCCESS, path};
        DWORD error = LastErrorOr(ERROR_CANNOT_MAKE);
        if (error != ERROR_ALREADY_EXISTS) return {error, {}};
    }
    return {ERROR_ALREADY_EXISTS, {}};
}

} // namespace qvl::win32
