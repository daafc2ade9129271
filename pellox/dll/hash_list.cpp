// CHashList: digests of caller-supplied bytes, and read access to the texts and
// error number that the caller keeps in the record.
#include "Pellox.h"
#include "sha384_export.h"

#include "pellox/digests/crc32.h"
#include "pellox/digests/sha2.h"
#include "pellox/digests/whirlpool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Null data with a nonzero length returns 0 without reading; null data with length 0 is hashed as
// empty input.
unsigned long CHashList::getCRC32(const unsigned char* data, unsigned long length) {
    if (!data && length) return 0;
    return pellox::crc32(data, length);
}

// Returns 0 after writing 48 bytes, or -1 with nothing written.
int CHashList::getSHA384(const unsigned char* data, unsigned long length, unsigned char* digest48) {
    return pellox::dll::sha384_into(data, length, digest48);
}

// Returns -1 with nothing written for a missing output pointer or for null data with a nonzero
// length; otherwise it writes 64 bytes and returns 0.
int CHashList::getSHA512(const unsigned char* data, unsigned long length, unsigned char* digest64) {
    if (!digest64 || (!data && length)) return -1;
    const pellox::Sha512Digest digest = pellox::sha512(data, length);
    std::copy(digest.begin(), digest.end(), digest64);
    return 0;
}

// On the same refusals as getSHA512 it returns null; on success it returns digest64 itself.
unsigned char* CHashList::getWhirlpoolHash(const unsigned char* data, unsigned long length,
                                           unsigned char* digest64) {
    if (!digest64 || (!data && length)) return nullptr;
    const pellox::WhirlpoolDigest digest = pellox::whirlpool(data, length);
    std::copy(digest.begin(), digest.end(), digest64);
    return digest64;
}

char* CHashList::getVersionText() {
    return versionText;
}

// Nothing is written when destination is null, or when capacity is negative or below the text's
// length; otherwise the text and its zero are copied.
void CHashList::getVersionText(char* destination, int capacity) {
    // An unset text counts as empty rather than being read through a null pointer.
    const char* text = versionText ? versionText : "";
    const std::size_t length = std::strlen(text);
    if (!destination || capacity < 0 || static_cast<std::size_t>(capacity) < length) return;
    std::memcpy(destination, text, length + 1);
}

void CHashList::printVersionText() {
    std::fputs(versionText ? versionText : "", stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Both getters return the stored fields as they are, without copying.
char* CHashList::getErrorText() {
    return errorText;
}

long CHashList::getErrorNo() {
    return errorNo;
}
