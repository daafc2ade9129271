#pragma once
// The files the setup program leaves for the program that started it, and the
// temporary support files it removes at the end.

#include <string>
#include <vector>

namespace qvl {

inline constexpr const char* kReturnErrorFile = "qvlreturnerror.dat";
inline constexpr const char* kUpgradeReturnFile = "qvlrebtemp.dat";

// The one line of the return-error file.
std::string ReturnErrorText(const std::string& reason);

// "PATCH" for a real patch, "UPGRADE" for an upgrade, nothing for other
// types; then "1" or "0" for the REBOOT setting. CR LF lines.
std::string UpgradeReturnText(const std::string& installType, const std::string& declaredType,
                              bool rebootSetting);

// Support files in the temporary folder that the run may have put there.
// The animation picture is kept by the mid-run clean-up.
std::vector<std::string> TempSupportFiles(const std::string& uninstallerName,
                                          bool includeAnimationGif);

} // namespace qvl
