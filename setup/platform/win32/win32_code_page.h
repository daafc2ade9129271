#pragma once
// The system's ANSI code page, as the portable text rules need it.

#include <windows.h>

namespace qvl::win32 {

// Lead byte of a double-byte character in the ANSI code page.
inline bool IsAnsiLeadByte(unsigned char byte) {
    return IsDBCSLeadByte(byte) != FALSE;
}

} // namespace qvl::win32
