/*
 * Counts characters by stepping two bytes at a lead byte that has a byte after it, and one byte
 * otherwise.
 */
#include "setup/base/text_length.h"

namespace qvl {

bool NoLeadBytes(unsigned char) {
    return false;
}

size_t CharacterCount(std::string_view text, LeadByteTest isLeadByte) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++characters)
        i += isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    return characters;
}

} // namespace qvl
