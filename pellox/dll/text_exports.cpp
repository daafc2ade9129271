// The exports that describe the library: name and version, copyright, build
// date and time, and the memory figure, each with its length where callers
// size a buffer first.
#include "Pellox.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char kName[] = "Pellox.dll  v1.72";
constexpr char kCopyright[] = "Copyright (C) 2026 QVL Setup team";
constexpr unsigned long kMaxMemory = 0xFFFFFFE0ul;

char* copy_text(char* out, const char* text) {
    if (out) std::memcpy(out, text, std::strlen(text) + 1);
    return out;
}

int report_length(int* length, std::size_t value) {
    const int n = static_cast<int>(value);
    if (length) *length = n;
    return n;
}

int format_max_memory(char* out, std::size_t capacity) {
    return std::snprintf(out, capacity, "max mem: %lu", kMaxMemory);
}

} // namespace

extern "C" {

char* PELLOX_CALL getHashDLLName(char* out18) {
    return copy_text(out18, kName);
}

int PELLOX_CALL getHashDLLNameLength(int* length) {
    return report_length(length, sizeof kName - 1);
}

int PELLOX_CALL getCopyright(char* out) {
    copy_text(out, kCopyright);
    return 0;
}

int PELLOX_CALL getCopyrightLength(int* length) {
    return report_length(length, sizeof kCopyright - 1);
}

// __DATE__ is "Mmm dd yyyy" and __TIME__ "hh:mm:ss", the forms callers expect.
char* PELLOX_CALL getBuildDate(char* out12) {
    return copy_text(out12, __DATE__);
}
char* PELLOX_CALL getBuildTime(char* out9) {
    return copy_text(out9, __TIME__);
}

char* PELLOX_CALL getPrintIt(char* out20) {
    if (out20) format_max_memory(out20, 20);
    return out20;
}

int PELLOX_CALL getPrintItLength(int* length) {
    char scratch[1024];
    return report_length(length,
                         static_cast<std::size_t>(format_max_memory(scratch, sizeof scratch)));
}

} // extern "C"
