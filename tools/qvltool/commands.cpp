/*
 * Table of the sub-commands that main searches by name and that the usage text prints in this
 * order. Each entry gives the name, the argument text, a one-line summary and the function that
 * runs it. Because the array is static constexpr, the span returned stays valid for the whole
 * program.
 */
#include "tools/qvltool/command.h"

#include <array>

namespace qvl::tool {

std::span<const Command> Commands() {
    static constexpr std::array kCommands{
        Command{"encipher", "<in> <out> [--decoys]",
                "write a plain definition file in the enciphered form", RunEncipher},
        Command{"decipher", "<in> <out>", "write an enciphered definition file as plain text",
                RunDecipher},
        Command{"check", "<QVLset.dat>",
                "read a definition file as setup does and list every problem with its line, and "
                "check the package against its seal",
                RunCheck},
        Command{"seal", "<package folder>",
                "write QVLseal.dat: the size and SHA-256 of every file the package installs",
                RunSeal},
        Command{"pack", "<package folder> <output.exe> [--launcher <path>]",
                "check the definition, then write one program to ship: the launcher (by "
                "default launcher.exe beside qvltool) with every file and folder of the package",
                RunPack},
    };
    return kCommands;
}

} // namespace qvl::tool
