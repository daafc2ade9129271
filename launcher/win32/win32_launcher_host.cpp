#include "launcher/win32/win32_launcher_host.h"

#include "launcher/win32/file_byte_source.h"

#include <windows.h>

#include "setup/app/system_language.h"
#include "setup/definition/language.h"
#include "setup/platform/registry.h"
#include "setup/platform/win32/dll_search_policy.h"
#include "setup/platform/win32/system_library.h"
#include "setup/platform/win32/system_shell32.h"
#include "setup/platform/win32/win32_handle.h"

namespace qvl::launcher::win32 {

namespace {

// The setting that makes Windows start a program with its caller's rights whatever its
// manifest asks for; the child inherits it from this process's environment.
constexpr const char* kCompatibilityLayer = "__COMPAT_LAYER";
constexpr const char* kRunWithCallersRights = "RunAsInvoker";

// ERROR_ELEVATION_REQUIRED: the program's manifest asks for rights this process lacks.
constexpr DWORD kElevationRequired = 740;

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
    qvl::win32::ReadSystemLanguage(inputs);
    return SelectLanguage(inputs);
}

// Message N of the language, or the English one when the language lacks it.
std::wstring MessageText(int languageBase, int number) {
    for (const int base : {languageBase, static_cast<int>(kEnglishBase)}) {
        const wchar_t* text = nullptr;
        static const auto loadString = QVL_SYSTEM_FUNCTION(L"user32.dll", LoadStringW);
        if (!loadString) return {};
        const int length =
            loadString(GetModuleHandleW(nullptr), static_cast<UINT>(MessageId(base, number)),
                       reinterpret_cast<LPWSTR>(&text), 0);
        if (length > 0) return std::wstring(text, static_cast<std::size_t>(length));
    }
    return {};
}

// Setup as a child of this process, as it is; its process handle, or null with the error.
HANDLE StartDirectly(const SetupStart& start, DWORD& error) {
    std::string commandLine = "\"" + start.program + "\" " + start.arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(start.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, start.folder.c_str(), &startup, &started)) {
        error = GetLastError();
        return nullptr;
    }
    CloseHandle(started.hThread);
    return started.hProcess;
}

// Setup through the shell, which asks the user for the rights its manifest names.
HANDLE StartThroughShell(const SetupStart& start) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.lpFile = start.program.c_str();
    info.lpParameters = start.arguments.c_str();
    info.lpDirectory = start.folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!qvl::win32::shell32::ShellExecuteExA(&info)) return nullptr;
    return info.hProcess;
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
    // Read rather than mapped: the check reads every byte once, and a read copies them
    // faster than a view takes its page faults.
    return FileByteSource::Open(path);
}

std::optional<std::uint32_t> Win32LauncherHost::RunSetup(const SetupStart& start) {
    std::optional<ScopedEnvironment> callersRights;
    if (!start.elevated) callersRights.emplace(kCompatibilityLayer, kRunWithCallersRights);
    DWORD error = ERROR_SUCCESS;
    qvl::win32::KernelHandle process(StartDirectly(start, error));
    // Windows first asks for the rights setup's manifest names, which only the shell does.
    if (!process && error == kElevationRequired) process.Reset(StartThroughShell(start));
    if (!process) return std::nullopt;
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
    // user32 only now: a launcher without a notice to show never sets up windows.
    static const auto messageBox = QVL_SYSTEM_FUNCTION(L"user32.dll", MessageBoxW);
    if (!messageBox) return;
    qvl::win32::LoadWindowSystemLibraries();
    messageBox(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

} // namespace qvl::launcher::win32
