/*
 * Reads a file's four-part version through the injected reader and compares dotted version texts
 * as numbers. CompareVersionTexts cuts both texts with SplitVersion, pads each pair of parts to
 * the same width, joins them and reads each joined text with LeadingNumber, so the decision is one
 * comparison of two doubles. FormatVersionNumber turns those doubles back into text for the log. A
 * cVersion keeps its last read in its fields until the next SetFileName.
 */
#include "setup/engine/versions.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace qvl {

void cVersion::SetFileName(const std::string& fileName) {
    fileName_ = fileName;
    success_ = false;
    major_ = minor_ = revision_ = build_ = 0;
    FileVersionResult version = reader_.ReadFileVersion(fileName);
    if (version.error != winerr::kSuccess) return;
    success_ = true;
    // Each 32-bit half holds two 16-bit numbers, high word first: versionMS 0x00060001 gives major
    // 6 and minor 1, and versionLS 0x00020003 gives revision 2 and build 3.
    major_ = static_cast<int32_t>(version.versionMS >> 16);
    minor_ = static_cast<int32_t>(version.versionMS & 0xFFFF);
    revision_ = static_cast<int32_t>(version.versionLS >> 16);
    build_ = static_cast<int32_t>(version.versionLS & 0xFFFF);
}

std::string cVersion::VersionText() const {
    return std::to_string(major_) + "." + std::to_string(minor_) + "." + std::to_string(revision_) +
           "." + std::to_string(build_);
}

namespace {

using VersionParts = std::array<std::string, 4>;

std::string Trimmed(const std::string& text) {
    // Only spaces are stripped; an empty or all-space text gives an empty part.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text before the first point, the texts between the next points up to
// the third, and the text after the last point in the first part still
// empty: 1.2.3.4.5 gives 1, 2, 3, 5.
VersionParts SplitVersion(std::string version) {
    // A text without any point, such as "5", becomes "5.0", so the loop and the rfind below always
    // find a point.
    if (version.find('.') == std::string::npos) version += ".0";
    VersionParts parts;
    size_t start = 0;
    int point = 0;
    for (size_t i = 0; i < version.size(); ++i) {
        if (version[i] != '.') continue;
        if (point < 3) {
            std::string part = Trimmed(version.substr(start, i - start));
            // An empty first part becomes "0": ".5" gives 0 and 5; empty later parts stay empty
            // until the last text fills the first of them.
            parts[point] = (point == 0 && part.empty()) ? "0" : part;
        }
        ++point;
        start = i + 1;
    }
    // The last text fills only the first empty slot: for "1.10" the loop stores 1, this stores 10
    // in slot 1, and slots 2 and 3 stay empty.
    std::string last = Trimmed(version.substr(version.rfind('.') + 1));
    for (std::string& part : parts)
        if (part.empty()) {
            part = last;
            break;
        }
    return parts;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest leading part of text that reads as a decimal number (blanks
// inside are skipped), 0 when there is none.
double LeadingNumber(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') kept += c;
    std::string number;
    size_t i = 0;
    // Blanks were dropped above, so "1 2" reads as 12; one leading sign is kept, then digits and
    // at most one fractional point.
    if (i < kept.size() && (kept[i] == '-' || kept[i] == '+')) number += kept[i++];
    while (i < kept.size() && IsDigit(kept[i]))
        number += kept[i++];
    if (i < kept.size() && kept[i] == '.') {
        number += kept[i++];
        while (i < kept.size() && IsDigit(kept[i]))
            number += kept[i++];
    }
    // A D marker is written as e for strtod; a marker with no digits after it, as in "12E", is
    // left off and 12 is read.
    if (i < kept.size() && (kept[i] == 'E' || kept[i] == 'e' || kept[i] == 'D' || kept[i] == 'd')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < kept.size() && (kept[j] == '-' || kept[j] == '+')) exponent += kept[j++];
        if (j < kept.size() && IsDigit(kept[j])) {
            while (j < kept.size() && IsDigit(kept[j]))
                exponent += kept[j++];
            number += exponent;
        }
    }
    // An empty or non-numeric text gives strtod's 0, so a version made of letters counts as 0.
    return std::strtod(number.c_str(), nullptr);
}

} // namespace

VersionComparison CompareVersionTexts(const std::string& source, const std::string& target) {
    VersionParts sourceParts = SplitVersion(source);
    VersionParts targetParts = SplitVersion(target);
    std::string sourceDigits, targetDigits;
    for (size_t k = 0; k < 4; ++k) {
        std::string& a = sourceParts[k];
        std::string& b = targetParts[k];
        // Padding lines the digits up: 1.10 against 1.9 pads 9 to 09, joining 110 against 109, so
        // the source is newer; slots empty in both add nothing.
        if (a.size() < b.size()) a.insert(0, b.size() - a.size(), '0');
        if (b.size() < a.size()) b.insert(0, a.size() - b.size(), '0');
        sourceDigits += a;
        targetDigits += b;
    }
    VersionComparison comparison;
    comparison.sourceNumber = LeadingNumber(sourceDigits);
    comparison.targetNumber = LeadingNumber(targetDigits);
    // Texts that differ can still be equal: "1.00" against "1.0" pads 0 to 00 and both join to
    // 100.
    if (comparison.sourceNumber == comparison.targetNumber) {
        comparison.result = kVersionsEqual;
    } else {
        comparison.result =
            comparison.sourceNumber > comparison.targetNumber ? kSourceNewer : kSourceOlder;
    }
    return comparison;
}

std::string FormatVersionNumber(double number) {
    if (number == 0) return "0"; // never "-0"
    char text[40];
    // %.15G drops trailing zeros and switches to exponent form at 16 or more integer digits, so
    // 110 prints as "110" and 1234567890123456 as "1.23456789012346E+15".
    std::snprintf(text, sizeof text, "%.15G", number);
    return text;
}

} // namespace qvl
