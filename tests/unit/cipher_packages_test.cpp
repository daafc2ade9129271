// Every definition file shipped with the project survives the enciphered form.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "setup/definition/cipher_constants.h"
#include "setup/definition/decipher.h"
#include "setup/definition/definition_file.h"
#include "setup/definition/encipher.h"

namespace qvl {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> DefinitionFiles() {
    std::vector<fs::path> found;
    for (const char* root : {"examples", "tests/packages"}) {
        const fs::path dir = fs::path(QVL_SOURCE_DIR) / root;
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename() == "QVLset.dat")
                found.push_back(entry.path());
    }
    return found;
}

// The file's lines as setup.exe splits them.
std::vector<std::string> ReadLines(const fs::path& path) {
    const DefinitionFileBytes file = LoadDefinitionFileBytes(path);
    EXPECT_FALSE(file.failure) << path;
    return SplitDefinitionText(file.bytes);
}

TEST(CipherPackages, EveryDefinitionFileRoundTrips) {
    const std::vector<fs::path> files = DefinitionFiles();
    if (files.empty())
        GTEST_SKIP() << "no QVLset.dat under examples/ or tests/packages/ yet";

    std::mt19937 random(2024);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        std::vector<std::string> plain = ReadLines(path);
        if (!plain.empty() && plain.front() == cipher::kEncipheredMarker) {
            DecipheredFile shipped = DecipherDefinitionFile(plain);
            ASSERT_TRUE(shipped.plainLines) << "a shipped enciphered file does not decipher";
            plain = std::move(*shipped.plainLines);
        }
        for (const EncipherOptions options : {EncipherOptions{}, EncipherOptions{cipher::TripleId::C, true}}) {
            const EncipherResult enciphered = EncipherDefinitionLines(plain, options, random);
            ASSERT_TRUE(enciphered.lines) << enciphered.error;
            const DecipheredFile back = DecipherDefinitionFile(*enciphered.lines);
            ASSERT_TRUE(back.plainLines);
            EXPECT_EQ(*back.plainLines, plain);
        }
    }
}

} // namespace
} // namespace qvl
