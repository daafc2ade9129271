// The package's background music (AUDIOPLAY): an interactive run plays audio.wav or audio.mp3
// from the package folder by its short path, from the splash or from the end of the start-up
// checks, and the single exit stops it; a silent run plays nothing. The system's winmm.dll is
// swapped for one that writes down the calls it is given, for setup.exe alone.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "driver/dll_overrides.h"
#include "driver/machine_state.h"
#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

std::string SystemFile(const std::string& name) {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + name;
}

// The recording winmm.dll in the system folder while the object lives, the system's own back
// afterwards.
class RecordingWinmm {
  public:
    RecordingWinmm() {
        RemoveFile(Calls());
        // A saved copy that is already there is the system's own, left by a run that ended
        // before it could put it back.
        saved_ = FileExists(Saved()) ||
                 CopyFileA(SystemFile("winmm.dll").c_str(), Saved().c_str(), TRUE) != 0;
        installed_ = saved_ && CopyFileA(BinFile("recording_winmm.dll").c_str(),
                                         SystemFile("winmm.dll").c_str(), FALSE) != 0;
    }
    ~RecordingWinmm() {
        if (saved_) CopyFileA(Saved().c_str(), SystemFile("winmm.dll").c_str(), FALSE);
        RemoveFile(Saved());
        RemoveFile(Calls());
    }
    RecordingWinmm(const RecordingWinmm&) = delete;
    RecordingWinmm& operator=(const RecordingWinmm&) = delete;

    bool Installed() const { return installed_; }

    std::vector<std::string> Calls(std::chrono::milliseconds waitForLines, size_t lines) const {
        const auto end = std::chrono::steady_clock::now() + waitForLines;
        std::vector<std::string> calls;
        do {
            calls = Lines(ReadTextFile(Calls()).value_or(""));
            if (calls.size() >= lines) break;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < end);
        return calls;
    }

  private:
    static std::string Saved() { return SystemFile("winmm.dll.qvl-saved"); }
    static std::string Calls() { return SystemFile("winmm.dll.calls"); }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    bool saved_ = false;
    bool installed_ = false;
};

std::string ShortPath(const std::string& path) {
    char buffer[MAX_PATH] = {};
    const DWORD length = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
    return std::string(buffer, length);
}

std::string Definition(const std::string& gui, const std::string& miscellaneous) {
    return "<PROGRAMINFO>\r\nNAME:Music Tool\r\nVERSION:1.0\r\n</PROGRAMINFO>\r\n<GUI>\r\n" + gui +
           "</GUI>\r\n<MISCELLANEOUS>\r\n" + miscellaneous +
           "</MISCELLANEOUS>\r\n<INSTALL>\r\nreadme.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n";
}

TEST(BackgroundMusic, PlaysThePackagesFileByItsShortPathAndTheEndStopsIt) {
    const RecordingWinmm winmm;
    ASSERT_TRUE(winmm.Installed());
    const PreferNativeDlls nativeWinmm({"setup.exe"}, {"winmm"});
    const unsigned wavFlags = SND_FILENAME | SND_NODEFAULT | SND_ASYNC;
    struct Case {
        const char* name;
        const char* file;
        std::string gui, miscellaneous;
        WindowQuery firstWindow;
        std::string play, stop;
    } cases[] = {
        {"a wav file, looping, started after the checks",
         "audio.wav",
         "SHOWWELCOME:0\r\n",
         "AUDIOPLAY:1\r\nAUDIOLOOP:1\r\n",
         {"", ""},
         "PlaySoundA {short} " + std::to_string(wavFlags | SND_LOOP),
         "PlaySoundA (none) 0"},
        {"an mp3 file, once, started under the splash",
         "audio.mp3",
         "SHOWWELCOME:1\r\n",
         "AUDIOPLAY:1\r\n",
         {"FadeWelcome", ""},
         "mciSendStringA play {short}",
         "mciSendStringA close all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string package = MakePackage("music", Definition(c.gui, c.miscellaneous));
        WriteTextFile(package + "\\readme.txt", "read me");
        WriteTextFile(package + "\\" + c.file, "RIFF sound");
        std::string play = c.play;
        play.replace(play.find("{short}"), 7, ShortPath(package + "\\" + c.file));

        SetupRun run(package, "\"" + package + "\\QVLset.dat\"");
        ASSERT_TRUE(run.Started());
        if (!c.firstWindow.className.empty()) {
            EXPECT_NE(run.WaitForWindow(c.firstWindow), nullptr);
        }
        EXPECT_EQ(winmm.Calls(20s, 1), std::vector<std::string>{play});
        EXPECT_TRUE(CancelInstallerWindow(run));
        EXPECT_EQ(run.WaitForExit(), 0u);
        EXPECT_EQ(winmm.Calls(5s, 2), (std::vector<std::string>{play, c.stop}));
        RemoveFile(SystemFile("winmm.dll.calls"));
    }

    // The silent levels play nothing (/QUIET is very silent for every package).
    const std::string package =
        MakePackage("music-silent", Definition("", "AUDIOPLAY:1\r\nAUDIOLOOP:1\r\n"));
    WriteTextFile(package + "\\readme.txt", "read me");
    WriteTextFile(package + "\\audio.wav", "RIFF sound");
    SetupRun silent(package,
                    "\"" + package + "\\QVLset.dat\" /QUIET \"/DIR=" + package + "\\Installed\"");
    ASSERT_TRUE(silent.Started());
    EXPECT_EQ(silent.WaitForExit(60s), 0u);
    EXPECT_TRUE(FileExists(package + "\\Installed\\readme.txt"));
    EXPECT_EQ(winmm.Calls(0ms, 0), std::vector<std::string>{});
    const std::string arp = ArpKey("Music Tool 1.0");
    for (HKEY scope : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        if (const auto uninstall = ValueText(scope, arp, "QuietUninstallString")) {
            EXPECT_EQ(RunAndWait(*uninstall), 0u);
        }
    }
}

} // namespace
} // namespace qvl::test
