/*
 * Marks Alt keys across one window's captions in order; one shared set of taken keys means a later
 * caption never reuses an earlier caption's key.
 */
#include "setup/ui/mnemonics.h"

#include <cctype>
#include <set>

namespace qvl {

std::vector<std::string> WithMnemonics(const std::vector<std::string>& captions,
                                       LeadByteTest isLeadByte) {
    std::set<char> taken;
    std::vector<std::string> marked;
    for (const std::string& caption : captions) {
        std::string out;
        bool placed = false;
        for (size_t i = 0; i < caption.size(); ++i) {
            const unsigned char byte = static_cast<unsigned char>(caption[i]);
            // A lead byte in last place has no trail byte and is handled as a single byte.
            if (isLeadByte(byte) && i + 1 < caption.size()) {
                // Both bytes of a double-byte character, never a key.
                out += caption.substr(i, 2);
                ++i;
                continue;
            }
            if (caption[i] == '&') {
                out += "&&";
                continue;
            }
            const char key = static_cast<char>(std::toupper(byte));
            // Only ASCII letters and digits qualify, compared in upper case; e.g. "Cancel" after
            // "Close" becomes "C&ancel". A caption with no free key gets no '&'.
            if (!placed && byte < 0x80 && std::isalnum(byte) && !taken.count(key)) {
                taken.insert(key);
                out += '&';
                placed = true;
            }
            out += caption[i];
        }
        marked.push_back(std::move(out));
    }
    return marked;
}

} // namespace qvl
