// The synchronous SHA-384, shared by doSHA384 and CHashList::getSHA384.
#include "sha384_export.h"
#include "Pellox.h"

#include "pellox/digests/sha2.h"

#include <algorithm>

namespace pellox::dll {

int sha384_into(const unsigned char* data, std::size_t length, unsigned char* digest48) {
    if (!digest48 || (!data && length)) return -1;
    const Sha384Digest digest = sha384(data, length);
    std::copy(digest.begin(), digest.end(), digest48);
    return 0;
}

} // namespace pellox::dll

extern "C" int PELLOX_CALL doSHA384(const unsigned char* data, int length,
                                    unsigned char* digest48) {
    // A negative length would read far past the caller's data.
    if (length < 0) return -1;
    return pellox::dll::sha384_into(data, static_cast<std::size_t>(length), digest48);
}
