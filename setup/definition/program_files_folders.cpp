/*
 * Works out the Program Files and Common Files folders, starting from the shell's answers. A
 * 32-bit product only fills an empty Program Files folder from the registry's ProgramFilesDir. A
 * 64-bit product whose shell folder names "86" takes both folders from the registry's
 * CurrentVersion values, read through one RegistryHelpers view set for the product's bitness. When
 * the registry gives no usable native folder, " (x86)" is cut from the shell's answer instead.
 */
#include "setup/definition/program_files_folders.h"

#include "setup/base/file_helpers.h"
#include "setup/base/registry_helpers.h"
#include "setup/base/text.h"

#include <string_view>
#include <variant>

namespace qvl {

namespace {

constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// Returns the text of the last read, or an empty string when that read holds no string value, so a
// missing value and a value of another type look the same.
std::string ReadCurrentVersionText(RegistryHelpers& registry, const char* valueName) {
    registry.ReadValue(regroot::kLocalMachine, kCurrentVersionKey, valueName);
    const auto* text = std::get_if<std::string>(&registry.LastRead().value);
    return text ? *text : std::string();
}

// Any "86" in the folder, in any case, marks it as the 32-bit folder.
bool Names86(std::string_view folder) {
    return text::Contains(text::Upper(folder), "86");
}

// A value that is present replaces the folder, and empties it when it names no folder.
void TakeRegistryFolder(std::string& folder, const std::string& value, FileSystem& files) {
    // An absent or empty registry value leaves the shell's folder unchanged; a value naming no
    // existing folder empties it.
    if (value.empty()) return;
    folder = FolderExists(files, value) ? value : std::string();
}

// The native folders derived from the 32-bit program folder "...\Program Files (x86)".
void CutX86(RunState& state, const std::string& programFiles32, FileSystem& files) {
    // "C:\Program Files (x86)" is cut to "C:\Program Files", which must exist; Common Files is set
    // only when "<native>\Common Files" exists as well.
    const std::size_t at = text::Upper(programFiles32).find("(X86)");
    if (at == std::string::npos) return;
    std::string native(text::Trim(std::string_view(programFiles32).substr(0, at)));
    if (!FolderExists(files, native)) return;
    if (!native.empty() && native.back() == '\\') native.pop_back();
    state.programFilesFolder = native;
    const std::string common = native + "\\Common Files";
    if (FolderExists(files, common)) state.commonFilesFolder = common;
}

} // namespace

void FindProgramFilesFolders(RunState& state, const ProgramFilesQuestion& question,
                             ShellFolders& shell, FileSystem& files, Registry& registry) {
    state.programFilesFolder = shell.GetSpecialFolderPath(csidl::kProgramFiles, 0);
    state.commonFilesFolder = shell.GetSpecialFolderPath(csidl::kProgramFilesCommon, 0);

    RegistryHelpers productView(registry);
    // The policy comes from the question, so the view follows the product's bitness and not
    // whatever view the caller had selected.
    productView.SetPolicy({question.installAs64Bit, false, question.is64BitWindows});
    productView.SelectInstallRegistryView();

    if (!question.installAs64Bit) {
        if (state.programFilesFolder.empty()) {
            const std::string value = ReadCurrentVersionText(productView, "ProgramFilesDir");
            if (!value.empty() && FolderExists(files, value)) state.programFilesFolder = value;
        }
        return;
    }
    // The shell already gave a folder without "86", so both folders are kept as the shell gave
    // them.
    if (!Names86(state.programFilesFolder)) return; // already the native folder

    // The shell's text is saved before TakeRegistryFolder may overwrite or empty the field,
    // because CutX86 works on it.
    const std::string programFiles32 = state.programFilesFolder;
    TakeRegistryFolder(state.programFilesFolder,
                       ReadCurrentVersionText(productView, "ProgramFilesDir"), files);
    TakeRegistryFolder(state.commonFilesFolder,
                       ReadCurrentVersionText(productView, "CommonFilesDir"), files);
    // Stop when the registry gave a folder without "86"; an emptied folder or one that still names
    // 86 falls through to cutting the shell's text.
    if (!state.programFilesFolder.empty() && !Names86(state.programFilesFolder)) return;
    CutX86(state, programFiles32, files);
}

} // namespace qvl
