#pragma once
// Which music plays in the background while setup runs (AUDIOPLAY): audio.wav
// or audio.mp3 beside the definition file, the WAV file first.

#include <string>

#include "setup/platform/file_system.h"

namespace qvl {

struct AudioChoice {
    enum class Kind { None, Wav, Mp3 };
    Kind kind = Kind::None;
    std::string path;
};

AudioChoice ChooseBackgroundAudio(const std::string& sourceFolder, FileSystem& files);

// The media control command that plays an MP3 file by its short path.
std::string MciPlayCommand(const std::string& shortPath, bool loop);

} // namespace qvl
