#pragma once
// The background music of AUDIOPLAY: a WAV file through PlaySound, an MP3
// file through the media control interface. A file that cannot be played
// stays silent.

#include <string>

#include "setup/platform/file_system.h"

namespace qvl::win32 {

class BackgroundMusic {
  public:
    // Starts audio.wav or audio.mp3 of the folder; false when nothing plays.
    bool Start(const std::string& sourceFolder, bool loop, FileSystem& files);
    void Stop();
    ~BackgroundMusic() { Stop(); }

  private:
    enum class Playing { Nothing, Wav, Mp3 };
    Playing playing_ = Playing::Nothing;
};

} // namespace qvl::win32
