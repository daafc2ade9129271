#pragma once
// The special folder numbers that folder tokens and their fallbacks name,
// beside the ones the shell interface already lists.

#include "setup/platform/shell_folders.h"

#include <cstdint>

namespace qvl::csidl {
inline constexpr int32_t kFavorites = 0x06;
inline constexpr int32_t kTemplates = 0x15;
inline constexpr int32_t kCommonStartMenu = 0x16;
inline constexpr int32_t kCommonPrograms = 0x17;
inline constexpr int32_t kCommonStartup = 0x18;
inline constexpr int32_t kCommonDesktop = 0x19;
inline constexpr int32_t kCommonFavorites = 0x1F;
inline constexpr int32_t kCommonAppData = 0x23;
inline constexpr int32_t kMyPictures = 0x27;
inline constexpr int32_t kCommonTemplates = 0x2D;
inline constexpr int32_t kCommonDocuments = 0x2E;
} // namespace qvl::csidl
