#pragma once
// Alt keys for the captions of one window: each caption gets the first letter
// or digit that no caption before it took; an '&' of the text itself is
// doubled so that it shows as written.

#include <string>
#include <vector>

#include "setup/base/text_length.h"

namespace qvl {

std::vector<std::string> WithMnemonics(const std::vector<std::string>& captions,
                                       LeadByteTest isLeadByte);

} // namespace qvl
