// qvltool pack on real folders: the packed program reads back with the reader, file for file;
// a definition with errors, or anything else wrong, leaves no output behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "packed/memory_byte_source.h"
#include "packed/packed_reader.h"
#include "qvltool_fixture.h"
#include "tools/qvltool/command.h"
#include "tools/qvltool/text_file.h"

namespace qvl::tool {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as bytes; a missing or unreadable file yields an empty vector.
Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& text) {
    // The temporary stream is closed, and its text flushed, at the end of this statement.
    std::ofstream(path, std::ios::binary) << text;
}

class PackCommand : public QvlTool {
  protected:
    void SetUp() override {
        QvlTool::SetUp();
        package_ = dir_ / "package";
        launcher_ = dir_ / "launcher.exe";
        fs::create_directories(package_ / "files" / "empty");
        ASSERT_TRUE(
            WriteTextLines((package_ / "QVLset.dat").string(),
                           {"<PROGRAMINFO>", "NAME:Pack Test", "</PROGRAMINFO>", "<INSTALL>",
                            "files\\*.*<RECURSIVE><TO><PROGRAMFOLDER>", "</INSTALL>"}));
        WriteAll(package_ / "setup.exe", "MZ setup stand-in");
        std::string text;
        // Three hundred identical lines, so the readme is highly compressible and the test expects
        // it to be stored deflated.
        for (int i = 0; i < 300; ++i)
            text += "the same words again and again\r\n";
        WriteAll(package_ / "files" / "readme.txt", text);
        WriteAll(package_ / "files" / "locked.txt", "read-only");
        // Removing owner write makes the file read-only, which the index must record in its
        // attributes.
        fs::permissions(package_ / "files" / "locked.txt", fs::perms::owner_write,
                        fs::perm_options::remove);
        WriteAll(launcher_, std::string("MZ") + std::string(510, '\x01'));
    }

    int Pack(const fs::path& output) {
        // Runs the pack command with the package folder, the output path and the launcher option.
        return Run(RunPack, {package_.string(), output.string(), "--launcher", launcher_.string()});
    }

    // Neither the output nor its temporary file.
    void ExpectNothingAt(const fs::path& output) const {
        EXPECT_FALSE(fs::exists(output)) << output;
        // The ".partial" name beside the output is the temporary file, and a failed pack must
        // remove it too.
        EXPECT_FALSE(fs::exists(output.string() + ".partial")) << output;
    }

    fs::path package_;
    fs::path launcher_; // in the test's own folder: tests run side by side
};

TEST_F(PackCommand, EveryFileAndFolderReadsBackAsItWasOnDisk) {
    // The output lies inside the package folder, and an earlier one is there already:
    // neither is packed.
    const fs::path output = package_ / "Product.exe";
    WriteAll(output, "an earlier output");
    // Captured before packing, to compare with the time stored for setup.exe.
    const fs::file_time_type stamp = fs::last_write_time(package_ / "setup.exe");
    ASSERT_EQ(Pack(output), kExitOk) << err_.str();
    EXPECT_NE(out_.str().find("read without error"), std::string::npos) << out_.str();
    EXPECT_FALSE(fs::exists(output.string() + ".partial"));

    const packed::MemoryByteSource program(ReadAll(output));
    const Bytes launcher = ReadAll(launcher_);
    ASSERT_GT(program.Size(), launcher.size());
    // The launcher's bytes come first, unchanged, and the package data starts right after them, at
    // offset 512.
    EXPECT_TRUE(std::equal(launcher.begin(), launcher.end(), program.Bytes().begin()));
    const auto index = packed::ReadIndex(program);
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index->trailer.dataStart, launcher.size());
    EXPECT_EQ(packed::CheckStoredBytes(program, *index), packed::ReadError::kNone);

    std::vector<std::string> paths;
    for (const packed::Entry& entry : index->entries)
        paths.push_back(entry.path);
    // Neither Product.exe nor the earlier output appears. "files" sorts before "QVLset.dat", so
    // the order is not plain byte order, in which 'Q' comes before 'f'.
    EXPECT_EQ(paths, (std::vector<std::string>{"files", "files\\empty", "files\\locked.txt",
                                               "files\\readme.txt", "QVLset.dat", "setup.exe"}));
    EXPECT_TRUE(index->Find("files\\empty")->IsFolder());
    EXPECT_TRUE(index->Find("files\\readme.txt")->IsDeflated());
    // Bit 0x01 is the Windows read-only attribute: set for locked.txt and clear for readme.txt.
    EXPECT_EQ(index->Find("files\\locked.txt")->attributes & 0x01u, 0x01u);
    EXPECT_EQ(index->Find("files\\readme.txt")->attributes & 0x01u, 0u);
    // FILETIME: 100 ns since 1601; the disk's time, converted.
    const auto since1970 = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(stamp).time_since_epoch());
    // Dividing by 10,000,000 gives whole seconds since 1601, and 11644473600 is the number of
    // seconds from 1601 to 1970. For example, a disk time of 0 s since 1970 must read back as
    // 11644473600.
    EXPECT_EQ(index->Find("setup.exe")->lastWrite / 10'000'000, since1970.count() + 11644473600);

    for (const char* path : {"files\\readme.txt", "files\\locked.txt", "setup.exe", "QVLset.dat"}) {
        // Collects the entry's bytes as the reader hands them over in chunks.
        Bytes streamed;
        EXPECT_EQ(packed::StreamEntry(program, *index->Find(path),
                                      [&](const std::uint8_t* data, std::size_t size) {
                                          streamed.insert(streamed.end(), data, data + size);
                                          return true;
                                      }),
                  packed::ReadError::kNone);
        std::string relative(path);
        // Index paths use backslashes, so the disk path is rebuilt with slashes.
        std::replace(relative.begin(), relative.end(), '\\', '/');
        EXPECT_EQ(streamed, ReadAll(package_ / relative)) << path;
    }
}

TEST_F(PackCommand, ADefinitionWithErrorsIsRefusedAndLeavesNoFile) {
    ASSERT_TRUE(WriteTextLines((package_ / "QVLset.dat").string(),
                               {"<PROGRAMINFO>", "NAME:Broken", "</PROGRAMINFO>", "<INSTALL>",
                                "x<RECURSIVE><TO><PROGRAMFOLDER>", "</INSTALL>", "<UNINSTALLFILES>",
                                "x<RECURSIVE>", "</UNINSTALLFILES>"}));
    // Outside the package folder, so only the refusal keeps it from appearing.
    const fs::path output = dir_ / "Product.exe";
    EXPECT_EQ(Pack(output), kExitFailed);
    // The definition's errors are reported on standard output and the refusal on standard error.
    EXPECT_NE(out_.str().find(": error:"), std::string::npos) << out_.str();
    EXPECT_NE(err_.str().find("does not pass the check; nothing packed"), std::string::npos)
        << err_.str();
    ExpectNothingAt(output);
}

TEST_F(PackCommand, WhatCannotBePackedLeavesNoFileAndAnEarlierOutputAsItWas) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"no definition", [&] { fs::remove(package_ / "QVLset.dat"); }, "does not pass the check"},
        {"no setup.exe", [&] { fs::remove(package_ / "setup.exe"); }, "has no setup.exe"},
        {"no launcher", [&] { fs::remove(launcher_); }, "cannot be read"},
        {"a launcher that is no program", [&] { WriteAll(launcher_, "#!/bin/sh"); },
         "is not a Windows program"},
        // Found after the first files are written: the partial output goes too.
        {"a name Windows cannot hold", [&] { WriteAll(package_ / "files" / "nul", "x"); },
         "nul: is not a safe relative path"},
    };
    const fs::path output = dir_ / "Product.exe";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the package so each case starts sound and spoils exactly one thing.
        SetUp(); // a sound package again, then one thing wrong with it
        c.spoil();
        EXPECT_EQ(Pack(output), kExitFailed);
        EXPECT_NE(err_.str().find(c.said), std::string::npos) << err_.str();
        ExpectNothingAt(output);

        // A failing pack must also leave an existing output byte for byte as it was.
        WriteAll(output, "an earlier output");
        EXPECT_EQ(Pack(output), kExitFailed);
        const std::string kept = "an earlier output";
        EXPECT_EQ(ReadAll(output), Bytes(kept.begin(), kept.end()));
        // Removed so the next case's ExpectNothingAt starts with no output present.
        fs::remove(output);
    }
}

TEST_F(PackCommand, APackedProgramIsRefusedAsTheLauncher) {
    const fs::path first = dir_ / "first.exe";
    ASSERT_EQ(Pack(first), kExitOk) << err_.str();
    // A program that already holds a package becomes the launcher for a second pack.
    launcher_ = first;
    const fs::path second = dir_ / "second.exe";
    EXPECT_EQ(Pack(second), kExitFailed);
    EXPECT_NE(err_.str().find("already carries a package"), std::string::npos) << err_.str();
    ExpectNothingAt(second);
}

TEST_F(PackCommand, WrongArgumentsAreAUsageError) {
    // A missing output path, an option with no value, and an unknown option each give the usage
    // exit code.
    EXPECT_EQ(Run(RunPack, {package_.string()}), kExitUsage);
    EXPECT_EQ(Run(RunPack, {package_.string(), "a.exe", "--launcher"}), kExitUsage);
    EXPECT_EQ(Run(RunPack, {package_.string(), "a.exe", "--other"}), kExitUsage);
}

} // namespace
} // namespace qvl::tool
