/*
 * Tests how setup picks and plays its background audio. A wav in the setup folder is chosen before
 * an mp3, and neither gives None. The start-up state depends on three flags, and the play command
 * asks MCI to repeat when looping.
 */
#include "fakes/memory_file_system.h"
#include "setup/ui/background_audio.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using Kind = AudioChoice::Kind;

TEST(BackgroundAudio, WavBeforeMp3AndNothingWithoutEither) {
    struct Case {
        const char* name;
        bool wav, mp3;
        Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {"neither", false, false, Kind::None, ""},
        {"mp3 only", false, true, Kind::Mp3, "D:\\SETUP\\audio.mp3"},
        {"wav only", true, false, Kind::Wav, "D:\\SETUP\\audio.wav"},
        {"both: the wav", true, true, Kind::Wav, "D:\\SETUP\\audio.wav"},
    };
    for (const Case& c : cases) {
        fakes::MemoryFileSystem files{{"D:"}};
        files.AddFolder("D:\\SETUP");
        if (c.wav) files.AddFile("D:\\SETUP\\audio.wav", "RIFF");
        if (c.mp3) files.AddFile("D:\\SETUP\\audio.mp3", "ID3");
        const AudioChoice choice = ChooseBackgroundAudio("D:\\SETUP", files);
        EXPECT_EQ(choice.kind, c.kind) << c.name;
        EXPECT_EQ(choice.path, c.path) << c.name;
    }
    fakes::MemoryFileSystem folderOnly{{"D:"}};
    // A folder that bears the wav's name is not a file, so nothing is chosen.
    folderOnly.AddFolder("D:\\SETUP\\audio.wav");
    EXPECT_EQ(ChooseBackgroundAudio("D:\\SETUP", folderOnly).kind, Kind::None);
}

TEST(BackgroundAudio, OnlyAnInteractiveRunPlaysAtOnceUnderTheSplashOrAfterTheChecks) {
    struct Case {
        bool audioPlay, interactive, showWelcome;
        int16_t state;
    };
    // Audio that is off, or a run that is not interactive, gives state 0; an interactive run with
    // audio gets 1 when the welcome is shown and 2 when it is not.
    const Case cases[] = {
        {false, true, true, 0}, {true, false, true, 0}, {true, false, false, 0},
        {true, true, true, 1},  {true, true, false, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AudioStateAtStartUp(c.audioPlay, c.interactive, c.showWelcome), c.state)
            << c.audioPlay << c.interactive << c.showWelcome;
}

TEST(BackgroundAudio, Mp3CommandRepeatsWhenLooping) {
    // The path is placed in the command as given, without quotes, and looping adds " REPEAT".
    EXPECT_EQ(MciPlayCommand("D:\\SETUP\\AUDIO.MP3", false), "play D:\\SETUP\\AUDIO.MP3");
    EXPECT_EQ(MciPlayCommand("D:\\SETUP\\AUDIO.MP3", true), "play D:\\SETUP\\AUDIO.MP3 REPEAT");
}

} // namespace
} // namespace qvl
