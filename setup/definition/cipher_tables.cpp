#include "setup/definition/cipher_tables.h"

#include "setup/definition/cipher_random.h"

namespace qvl {

namespace {

std::string Substitute(std::string_view text,
                       const std::array<std::uint16_t, cipher::kTableSize>& table) {
    std::string out(text);
    for (char& ch : out) {
        const auto code = static_cast<unsigned char>(ch);
        // Codes of 128 and above lie outside the table and are left as they are.
        if (code < table.size()) ch = static_cast<char>(table[code]);
    }
    return out;
}

} // namespace

CipherTables CipherTables::Identity() {
    CipherTables tables;
    for (std::size_t code = 0; code < tables.forward.size(); ++code) {
        tables.forward[code] = static_cast<std::uint16_t>(code);
        tables.inverse[code] = static_cast<std::uint16_t>(code);
    }
    return tables;
}

CipherTables BuildTables(float seed) {
    CipherTables tables = CipherTables::Identity();
    CipherRandom random(seed);
    std::array<bool, cipher::kTableSize> taken{};
    for (int code = cipher::kFirstEnciphered; code <= cipher::kLastEnciphered; ++code) {
        int image = 0;
        do {
            // Next() is below 1, so after truncation the image always lies in 32..127.
            image = static_cast<int>(96.0 * random.Next() + cipher::kFirstEnciphered);
        } while ((image == code && code != cipher::kLastEnciphered) || taken[image]);
        taken[image] = true;
        tables.forward[code] = static_cast<std::uint16_t>(image);
        tables.inverse[image] = static_cast<std::uint16_t>(code);
    }
    tables.forward['\t'] = static_cast<std::uint16_t>(cipher::kTabStandIn);
    tables.inverse[static_cast<unsigned char>(cipher::kTabStandIn)] = '\t';
    return tables;
}

std::string EncipherText(std::string_view plain, const CipherTables& tables) {
    return Substitute(plain, tables.forward);
}

std::string DecipherText(std::string_view enciphered, const CipherTables& tables) {
    return Substitute(enciphered, tables.inverse);
}

} // namespace qvl
