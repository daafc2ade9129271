#pragma once
// Builds enciphered definition files by hand, so tests can place key material,
// decoys and wrong passwords exactly where a case needs them.

#include <string>
#include <string_view>
#include <vector>

#include "setup/definition/cipher_constants.h"
#include "setup/definition/cipher_key_material.h"
#include "setup/definition/cipher_line_breaks.h"
#include "setup/definition/cipher_seed.h"
#include "setup/definition/cipher_tables.h"

namespace qvl::test {

inline CipherTables TablesForSeedText(std::string_view seedText) {
    return BuildTables(SeedFromText(DisguiseSeed(seedText)).value());
}

struct KeySpec {
    cipher::TripleId triple;
    std::string seedText;
    std::string password = std::string(cipher::kPassword);
};

inline std::string KeyText(const KeySpec& key) {
    return WriteKeyMaterial(key.triple, key.seedText, key.password,
                            TablesForSeedText(key.seedText));
}

// The file's lines: the marker, then `plain` enciphered with the tables of
// `bodySeed`, with `keyText` inserted at character `at` of the enciphered body.
inline std::vector<std::string> EncipheredFile(const std::vector<std::string>& plain,
                                               std::string_view bodySeed, std::string_view keyText,
                                               std::size_t at = 0) {
    const CipherTables tables = TablesForSeedText(bodySeed);
    std::vector<std::string> body;
    for (const std::string& line : plain)
        body.push_back(EncipherText(line, tables));
    std::string text = cipher::JoinCrLf(body);
    text.insert(at, keyText);
    return cipher::SplitCrLf(std::string(cipher::kEncipheredMarker) + "\r\n" + text);
}

inline std::vector<std::string> SmallDefinition() {
    return {"<PROGRAMINFO>",  "NAME:Sample Product", "VERSION: 1.2",
            "</PROGRAMINFO>", "<INSTALL>",           "<PROGRAMFILES>\\Sample\tapp.exe\t0\t1",
            "</INSTALL>"};
}

} // namespace qvl::test
