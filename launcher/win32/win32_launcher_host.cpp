#include "launcher/win32/win32_launcher_host.h"

#include <windows.h>

#include <shellapi.h>

#include "setup/app/language_font.h"
#include "setup/definition/language.h"
#include "setup/platform/registry.h"
#include "setup/platform/win32/dll_search_policy.h"
#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_packed_program.h"

namespace qvl::launcher::win32 {

namespace {

// The setting that makes Windows start a program with its caller's rights whatever its
// manifest asks for; the child inherits it from this process's environment.
constexpr const char* kCompatibilityLayer = "__COMPAT_LAYER";
constexpr const char* kRunWithCallersRights = "RunAsInvoker";

// Sets an environment variable for the programs started while it lives, then puts back
// what was there.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        char previous[512];
        const DWORD length = GetEnvironmentVariableA(name, previous, sizeof previous);
        hadValue_ = length > 0 && length < sizeof previous;
        if (hadValue_) previous_.assign(previous, length);
        SetEnvironmentVariableA(name, value);
    }
    ~ScopedEnvironment() {
        SetEnvironmentVariableA(name_, hadValue_ ? previous_.c_str() : nullptr);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    bool hadValue_ = false;
    std::string previous_;
};

int UserLanguageBase() {
    LanguageInputs inputs;
    inputs.systemLanguageId = qvl::win32::SystemDefaultLanguageId();
    if (!inputs.systemLanguageId) {
        inputs.defaultUserLocale = qvl::win32::ReadLocaleText(
            regroot::kUsers, ".DEFAULT\\Control Panel\\International", "Locale");
        inputs.userResourceLocale = qvl::win32::ReadLocaleText(
            regroot::kCurrentUser, "Control Panel\\Desktop", "ResourceLocale");
    }
    return SelectLanguage(inputs);
}

// Message N of the language, or the English one when the language lacks it.
std::wstring MessageText(int languageBase, int number) {
    for (const int base : {languageBase, static_cast<int>(kEnglishBase)}) {
        const wchar_t* text = nullptr;
        const int length =
            LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(MessageId(base, number)),
                        reinterpret_cast<LPWSTR>(&text), 0);
        if (length > 0) return std::wstring(text, static_cast<std::size_t>(length));
    }
    return {};
}

} // namespace

std::string Win32LauncherHost::OwnPath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::unique_ptr<packed::ByteSource> Win32LauncherHost::OpenOwnFile() {
    const std::string path = OwnPath();
    if (path.empty()) return nullptr;
    // Shared with readers only (setup reads the same file) while the launcher runs: the bytes
    // checked are the bytes setup copies.
    return qvl::win32::MappedProgram::Open(path, qvl::win32::MappedProgram::Sharing::kReaders);
}

std::optional<std::uint32_t> Win32LauncherHost::RunSetup(const SetupStart& start) {
    std::optional<ScopedEnvironment> callersRights;
    if (!start.elevated) callersRights.emplace(kCompatibilityLayer, kRunWithCallersRights);
    // Through the shell, so that Windows asks for the rights setup's manifest names.
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.lpFile = start.program.c_str();
    info.lpParameters = start.arguments.c_str();
    info.lpDirectory = start.folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&info) || info.hProcess == nullptr) return std::nullopt;
    qvl::win32::KernelHandle process(info.hProcess);
    callersRights.reset();
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process.Get(), &exitCode)) return std::nullopt;
    return exitCode;
}

void Win32LauncherHost::ShowMessage(int number) {
    const int base = UserLanguageBase();
    const std::wstring caption = MessageText(base, 22); // "Notice"
    const std::wstring text = MessageText(base, number);
    qvl::win32::LoadWindowSystemLibraries();
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

} // namespace qvl::launcher::win32
