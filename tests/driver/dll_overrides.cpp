/*
 * Writes a DllOverrides value of native,builtin for each listed DLL under each listed program's
 * Wine AppDefaults key in the current user's hive, and deletes those program keys again when the
 * object is destroyed.
 */
#include "driver/dll_overrides.h"

#include <windows.h>

#include <utility>

#include "driver/machine_state.h"

namespace qvl::test {
namespace {

std::string Key(const std::string& program) {
    return "Software\\Wine\\AppDefaults\\" + program;
}

} // namespace

PreferNativeDlls::PreferNativeDlls(std::vector<std::string> programs,
                                   const std::vector<std::string>& dlls)
    : programs_(std::move(programs)) {
    for (const std::string& program : programs_) {
        // Deleting the whole program key first drops overrides left by an earlier run. The
        // destructor also deletes the key outright and does not restore an earlier one.
        RegDeleteTreeA(HKEY_CURRENT_USER, Key(program).c_str());
        for (const std::string& name : dlls)
            SetText(Key(program) + "\\DllOverrides", name, "native,builtin");
    }
}

PreferNativeDlls::~PreferNativeDlls() {
    for (const std::string& program : programs_)
        RegDeleteTreeA(HKEY_CURRENT_USER, Key(program).c_str());
}

} // namespace qvl::test
