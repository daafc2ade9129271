// setup.exe started as the launcher starts it: from a private folder that holds only itself
// and the definition, with "/PACKAGE=" naming the packed program elsewhere. The product's
// files come straight out of the packed program: byte for byte, with their dates and
// attributes, logged under the folder's paths; a stored file altered after packing fails
// the install and leaves nothing; a damaged index is refused like a missing source.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"
#include "packed/memory_byte_source.h"
#include "packed/packed_reader.h"
#include "packed/packed_writer.h"

namespace qvl::test {
namespace {

constexpr DWORD kInstalled = 0;
constexpr DWORD kInstallFailure = 1603;
// Used as the definition's NAME and for the "Packed Source 1.0" entry the destructor forgets; the
// log name at Log() drops the blank.
constexpr const char* kProduct = "Packed Source";

using Bytes = std::vector<std::uint8_t>;

// A missing file gives an empty vector.
Bytes BytesOfFile(const std::string& path) {
    const std::string text = ReadTextFile(path).value_or("");
    return Bytes(text.begin(), text.end());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
}

// Joins the two halves into one 64-bit FILETIME count; 0 when the attributes cannot be read, so a
// missing file never matches a real date.
uint64_t LastWriteOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

// Opened only for attribute writes; nullptr creation and access times leave those unchanged. Must
// run before PackTree reads the dates.
void SetLastWrite(const std::string& path, uint64_t time) {
    HANDLE file =
        CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const FILETIME stamp{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &stamp)) << path;
    CloseHandle(file);
}

// Every file and folder below folder, a folder before what it holds, as the packer adds them.
void PackTree(packed::PackedWriter& writer, const std::string& folder,
              const std::string& relative) {
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    // In this recursive helper the ASSERT returns from the current level only.
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << folder;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        // Relative to the package root, e.g. "product\\tree\\sub\\a.txt", the same key
        // AlterStoredFile looks up with Find.
        const std::string path = relative.empty() ? name : relative + "\\" + name;
        const uint64_t time = (uint64_t(found.ftLastWriteTime.dwHighDateTime) << 32) |
                              found.ftLastWriteTime.dwLowDateTime;
        const packed::ItemInfo info{path, found.dwFileAttributes, time};
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            EXPECT_TRUE(writer.AddFolder(info)) << writer.Error();
            PackTree(writer, folder + "\\" + name, path);
        } else {
            // Each file is read whole into memory and handed to the writer as a byte source.
            EXPECT_TRUE(
                writer.AddFile(info, packed::MemoryByteSource(BytesOfFile(folder + "\\" + name))))
                << writer.Error();
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

struct PackedProduct {
    // Members initialise in declaration order, so root exists before the paths built from it
    // below.
    std::string root = MakePackage("packed-source", std::nullopt);
    std::string package = root + "\\package";   // what the publisher packs
    std::string privateFolder = root + "\\run"; // what the launcher writes out
    // In its own download folder, apart from the private folder, so setup can reach the packed
    // files only through /PACKAGE.
    std::string packedProgram = root + "\\download\\Packed Source Setup.exe";
    std::string target = root + "\\Installed Here";
    static constexpr uint64_t kOldDate = 130000000000000000ull; // 2012

    PackedProduct() {
        // Parents come before children because CreateDirectoryA makes a single level.
        for (const std::string& folder :
             {package, package + "\\product", package + "\\product\\tree",
              package + "\\product\\tree\\sub", privateFolder, root + "\\download"})
            CreateDirectoryA(folder.c_str(), nullptr);
        WriteTextFile(package + "\\QVLset.dat",
                      std::string("<PROGRAMINFO>\r\nNAME:") + kProduct +
                          "\r\nVERSION:1.0\r\nTYPE:APPLICATION\r\n</PROGRAMINFO>\r\n"
                          "<MISCELLANEOUS>\r\nKEEPLOGFILE:1\r\n</MISCELLANEOUS>\r\n"
                          "<INSTALL>\r\nproduct\\tool.txt<TO><PROGRAMFOLDER>\r\n"
                          "product\\tree\\*.*<RECURSIVE><TO><PROGRAMFOLDER>\\tree\r\n"
                          "</INSTALL>\r\n");
        WriteTextFile(package + "\\product\\tool.txt", "tool\r\n");
        std::string noise;
        // data.bin's bytes vary with their position, while text.txt is one repeated byte and
        // empty.txt has none.
        for (int i = 0; i < 70000; ++i)
            noise += static_cast<char>((i * 7919 + i / 13) % 256);
        WriteTextFile(package + "\\product\\tree\\data.bin", noise);
        WriteTextFile(package + "\\product\\tree\\text.txt", std::string(20000, 't'));
        WriteTextFile(package + "\\product\\tree\\empty.txt", "");
        WriteTextFile(package + "\\product\\tree\\sub\\a.txt", "a");
        // Only three files get the old date; the others keep the time they were written, and the
        // test compares each placed date with its source either way.
        for (const char* file :
             {"\\product\\tool.txt", "\\product\\tree\\data.bin", "\\product\\tree\\sub\\a.txt"})
            SetLastWrite(package + file, kOldDate);
        // The test checks that this attribute survives the install; the destructor clears it again
        // on the installed copy.
        SetFileAttributesA((package + "\\product\\tree\\sub\\a.txt").c_str(),
                           FILE_ATTRIBUTE_READONLY);

        // The launcher: setup.exe's own bytes stand for it.
        Bytes program = BytesOfFile(SetupExePath());
        // The writer gets the launcher's size, and its callback appends each chunk after the
        // launcher bytes; returning true reports each write as done.
        packed::PackedWriter writer(program.size(), [&program](const uint8_t* data, size_t size) {
            program.insert(program.end(), data, data + size);
            return true;
        });
        PackTree(writer, package, "");
        // Finish comes after every item has been added; only then is the program written to disk.
        EXPECT_TRUE(writer.Finish()) << writer.Error();
        WriteBytes(packedProgram, program);
        EXPECT_TRUE(
            CopyFileA(SetupExePath().c_str(), (privateFolder + "\\setup.exe").c_str(), FALSE));
        EXPECT_TRUE(CopyFileA((package + "\\QVLset.dat").c_str(),
                              (privateFolder + "\\QVLset.dat").c_str(), FALSE));
    }
    ~PackedProduct() {
        SetFileAttributesA((target + "\\tree\\sub\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        ForgetArpEntry(std::string(kProduct) + " 1.0");
    }

    // The third argument starts the private folder's setup.exe; 0xFFFFFFFF on time-out matches
    // neither expected code.
    DWORD Install() {
        RemoveFile(ReturnErrorFile());
        SetupRun run(privateFolder,
                     "/BS /QUIET \"/DIR=" + target + "\" \"/PACKAGE=" + packedProgram + "\"",
                     privateFolder + "\\setup.exe");
        EXPECT_TRUE(run.Started());
        return run.WaitForExit(120s).value_or(0xFFFFFFFF);
    }
    std::string Log() const { return privateFolder + "\\Install Log-PackedSource.txt"; }

    // The stored bytes of one file, altered in the middle.
    void AlterStoredFile(const std::string& path) {
        // Finds the entry through the program's own index and flips one bit in the middle of its
        // stored bytes, e.g. storedSize 1000 changes the byte at offset+500. An empty entry has no
        // middle byte, hence the storedSize check.
        Bytes bytes = BytesOfFile(packedProgram);
        const packed::MemoryByteSource program(bytes);
        const std::optional<packed::Index> index = packed::ReadIndex(program);
        ASSERT_TRUE(index);
        const packed::Entry* entry = index->Find(path);
        ASSERT_TRUE(entry && entry->storedSize > 0) << path;
        bytes[entry->offset + entry->storedSize / 2] ^= 0x20;
        WriteBytes(packedProgram, bytes);
    }
};

TEST(PackedSource, InstallsEveryFileWithItsDateAndLogsTheFolderPaths) {
    PackedProduct product;
    ASSERT_EQ(product.Install(), kInstalled) << ReadTextFile(ReturnErrorFile()).value_or("");

    for (const char* file : {"\\tool.txt", "\\tree\\data.bin", "\\tree\\text.txt",
                             "\\tree\\empty.txt", "\\tree\\sub\\a.txt"}) {
        const std::string source = product.package + "\\product" + file;
        const std::string placed = product.target + file;
        ASSERT_TRUE(FileExists(placed)) << file;
        // Optional equality compares whole contents; two missing files would compare equal, which
        // the existence ASSERT above rules out.
        EXPECT_TRUE(ReadTextFile(placed) == ReadTextFile(source)) << file;
        EXPECT_EQ(LastWriteOf(placed), LastWriteOf(source)) << file;
    }
    EXPECT_EQ(LastWriteOf(product.target + "\\tree\\data.bin"), PackedProduct::kOldDate);
    EXPECT_TRUE(GetFileAttributesA((product.target + "\\tree\\sub\\a.txt").c_str()) &
                FILE_ATTRIBUTE_READONLY);
    // Only what the launcher wrote out, and the log, are files in the private folder.
    EXPECT_FALSE(FileExists(product.privateFolder + "\\product\\tool.txt"));

    const std::string log = ReadTextFile(product.Log()).value_or("");
    const std::string from = product.privateFolder + "\\product";
    // The log names paths under the private folder's product folder, though no files were ever
    // there; the fourth line is matched from "): " on, only by its tail.
    const std::vector<std::string> lines = {
        "Installation Source: " + product.privateFolder,
        " - Copy file: " + from + "\\tree\\data.bin<TO>" + product.target + "\\tree\\data.bin",
        " - Copy file: " + from + "\\tree\\sub\\a.txt<TO>" + product.target + "\\tree\\sub\\a.txt",
        "): " + from + "\\tool.txt<TO>" + product.target + "\\tool.txt",
        "**PROGRAM INSTALLATION COMPLETE!**"};
    for (const std::string& line : lines)
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(PackedSource, AnAlteredStoredFileFailsTheInstallAndLeavesNothing) {
    PackedProduct product;
    product.AlterStoredFile("product\\tree\\data.bin");
    EXPECT_EQ(product.Install(), kInstallFailure);
    EXPECT_EQ(ReadTextFile(ReturnErrorFile()), "An error occurred while trying to install.\r\n");
    // Nothing may be left, not even the installation folder itself.
    EXPECT_FALSE(FileExists(product.target + "\\tool.txt"));
    EXPECT_FALSE(FileExists(product.target + "\\tree\\data.bin"));
    EXPECT_EQ(GetFileAttributesA(product.target.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the installation folder is rolled back too";
    const std::string log = ReadTextFile(product.Log()).value_or("");
    EXPECT_NE(log.find(" - ERROR: The source file is damaged"), std::string::npos) << log;
}

TEST(PackedSource, ADamagedOrMissingPackageIsRefusedBeforeAnyChange) {
    struct Case {
        const char* what;
        void (*damage)(PackedProduct&);
    } cases[] = {
        {"cut short",
         [](PackedProduct& p) {
             Bytes bytes = BytesOfFile(p.packedProgram);
             // Dropping the last 100 bytes removes the end of the appended package.
             bytes.resize(bytes.size() - 100);
             WriteBytes(p.packedProgram, bytes);
         }},
        {"index altered",
         [](PackedProduct& p) {
             Bytes bytes = BytesOfFile(p.packedProgram);
             bytes[bytes.size() - 64 - 40] ^= 0x01; // inside the index, before the trailer
             WriteBytes(p.packedProgram, bytes);
         }},
        {"missing", [](PackedProduct& p) { RemoveFile(p.packedProgram); }},
    };
    // A fresh product for each case, so one case's damage cannot carry into the next.
    for (const Case& c : cases) {
        PackedProduct product;
        c.damage(product);
        EXPECT_EQ(product.Install(), kInstallFailure) << c.what;
        const std::string returned = ReadTextFile(ReturnErrorFile()).value_or("");
        // Each of the three failures must give a message containing "extract".
        EXPECT_NE(returned.find("extract"), std::string::npos) << c.what << ": " << returned;
        EXPECT_EQ(GetFileAttributesA(product.target.c_str()), INVALID_FILE_ATTRIBUTES) << c.what;
        // No log means the run was refused before logging began.
        EXPECT_FALSE(FileExists(product.Log())) << c.what;
    }
}

} // namespace
} // namespace qvl::test
