// encipher and decipher: between the plain and the enciphered definition file.

#include <ostream>
#include <random>

#include "setup/definition/cipher_constants.h"
#include "setup/definition/decipher.h"
#include "setup/definition/encipher.h"
#include "tools/qvltool/command.h"
#include "tools/qvltool/text_file.h"

namespace qvl::tool {

namespace {

// Reports the path that cannot be read and passes the empty result on, so the caller only returns
// kExitFailed.
std::optional<std::vector<std::string>> ReadInput(const std::string& path, const Streams& streams) {
    auto lines = ReadTextLines(path);
    if (!lines) streams.err << "qvltool: cannot read " << path << '\n';
    return lines;
}

int WriteOutput(const std::string& path, const std::vector<std::string>& lines,
                const Streams& streams) {
    if (WriteTextLines(path, lines)) return kExitOk;
    streams.err << "qvltool: cannot write " << path << '\n';
    return kExitFailed;
}

// An enciphered file is one whose first line is exactly the marker; an empty file never is.
bool IsEnciphered(const std::vector<std::string>& lines) {
    return !lines.empty() && lines.front() == cipher::kEncipheredMarker;
}

} // namespace

int RunEncipher(std::span<const std::string> args, const Streams& streams) {
    // "--decoys" is accepted only as the third argument; any other argument count, or another
    // third word, prints the usage.
    const bool decoys = args.size() == 3 && args[2] == "--decoys";
    if (args.size() != 2 && !decoys) {
        streams.err << "usage: qvltool encipher <in> <out> [--decoys]\n";
        return kExitUsage;
    }
    const auto plain = ReadInput(args[0], streams);
    if (!plain) return kExitFailed;
    // A file that already carries the marker is refused rather than enciphered a second time.
    if (IsEnciphered(*plain)) {
        streams.err << "qvltool: " << args[0] << " is enciphered already\n";
        return kExitFailed;
    }

    // Seeded with four words from random_device, so each run writes different output for the same
    // input.
    std::random_device entropy;
    std::seed_seq seeds{entropy(), entropy(), entropy(), entropy()};
    std::mt19937 random(seeds);
    const EncipherResult result =
        EncipherDefinitionLines(*plain, {cipher::TripleId::C, decoys}, random);
    if (!result.lines) {
        streams.err << "qvltool: " << args[0] << ": " << result.error << '\n';
        return kExitFailed;
    }
    return WriteOutput(args[1], *result.lines, streams);
}

int RunDecipher(std::span<const std::string> args, const Streams& streams) {
    if (args.size() != 2) {
        streams.err << "usage: qvltool decipher <in> <out>\n";
        return kExitUsage;
    }
    const auto enciphered = ReadInput(args[0], streams);
    if (!enciphered) return kExitFailed;
    if (!IsEnciphered(*enciphered)) {
        streams.err << "qvltool: " << args[0] << " is not enciphered (no marker on line 1)\n";
        return kExitFailed;
    }

    const DecipheredFile result = DecipherDefinitionFile(*enciphered);
    // When deciphering gives no lines, its own message is shown if it has one, and a general text
    // otherwise.
    if (!result.plainLines) {
        streams.err << "qvltool: " << args[0] << ": "
                    << (result.message
                            ? result.message->text
                            : std::string("no usable key material in the head of the file"))
                    << '\n';
        return kExitFailed;
    }
    return WriteOutput(args[1], *result.plainLines, streams);
}

} // namespace qvl::tool
