#pragma once
// The length of a text in the system's ANSI code page as a user sees it: in a
// double-byte code page a lead byte and the byte after it are one character.
// Rules such as "longer than 40 characters" count these, not bytes.

#include <cstddef>
#include <string_view>

namespace qvl {

// The code page's lead-byte test (IsDBCSLeadByte on Windows).
using LeadByteTest = bool (*)(unsigned char byte);

// No byte starts a pair: the single-byte code pages.
bool NoLeadBytes(unsigned char byte);

// Characters of text. A lead byte at the very end stands alone.
size_t CharacterCount(std::string_view text, LeadByteTest isLeadByte);

} // namespace qvl
