#pragma once
// Which music plays in the background while setup runs (AUDIOPLAY): audio.wav
// or audio.mp3 beside the definition file, the WAV file first.

#include <cstdint>
#include <string>

#include "setup/platform/file_system.h"

namespace qvl {

struct AudioChoice {
    enum class Kind { None, Wav, Mp3 };
    Kind kind = Kind::None;
    std::string path;
};

AudioChoice ChooseBackgroundAudio(const std::string& sourceFolder, FileSystem& files);

// What start-up does with the music (AUDIOPLAY): only an interactive run plays
// it, at once under the welcome splash, otherwise once the checks of the
// second start-up stage have passed. Gives the run's audio state: 0 no music,
// 1 start it now, 2 start it after the checks.
int16_t AudioStateAtStartUp(bool audioPlay, bool interactive, bool showWelcome);

// The media control command that plays an MP3 file by its short path.
std::string MciPlayCommand(const std::string& shortPath, bool loop);

} // namespace qvl
