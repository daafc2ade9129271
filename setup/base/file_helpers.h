#pragma once
// Existence tests, the replacing file copy and the temp folder, over the
// platform's file system. None of them throws.

#include "setup/platform/file_system.h"

#include <string>

namespace qvl {

// True when a listing of path finds a normal file (neither hidden, system nor
// a folder), or else when path has readable, non-zero attributes. A pattern
// with wildcards therefore exists when any normal file matches it.
bool PathExists(FileSystem& fs, const std::string& path);

// True when path has readable attributes that include the folder bit.
bool FolderExists(FileSystem& fs, const std::string& path);

std::string WithTrailingBackslash(std::string path);

// Copies source onto target, replacing it. With the CD flag file present
// (cdFlagPresent) or when the system copy fails, a plain byte copy is made;
// its error number is the result (0 on success).
WinError CopyFileOver(FileSystem& fs, const std::string& source, const std::string& target,
                      bool cdFlagPresent);

// The buffer of the first request for the temp folder, in characters with the
// terminating NUL.
inline constexpr uint32_t kTempPathBufferLength = 512;

// The temp folder as Windows reports it, with its trailing backslash; empty
// when Windows reports none. The one way the program asks for it.
std::string GetTempFolderPath(FileSystem& fs);

} // namespace qvl
