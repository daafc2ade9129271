/*
 * Plays the folder's chosen WAV or MP3 through winmm and remembers which kind plays, so that Stop
 * ends it the matching way.
 */
#include "setup/ui/win32/background_music.h"

#include <windows.h>

#include <mmsystem.h>

#include "setup/platform/win32/system_winmm.h"
#include "setup/ui/background_audio.h"

namespace qvl::win32 {

namespace {
std::string ShortPath(const std::string& path) {
    char buffer[MAX_PATH] = {};
    const DWORD n = GetShortPathNameA(path.c_str(), buffer, sizeof buffer);
    // The long path is kept when no short name comes back or it does not fit MAX_PATH.
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : path;
}
} // namespace

bool BackgroundMusic::Start(const std::string& sourceFolder, bool loop, FileSystem& files) {
    // Only one sound plays at a time; a failed start leaves playing_ at Nothing.
    Stop();
    const AudioChoice choice = ChooseBackgroundAudio(sourceFolder, files);
    const std::string path = ShortPath(choice.path);
    switch (choice.kind) {
    case AudioChoice::Kind::None:
        return false;
    case AudioChoice::Kind::Wav: {
        const DWORD flags = SND_FILENAME | SND_NODEFAULT | SND_ASYNC | (loop ? SND_LOOP : 0);
        if (!winmm::PlaySoundA(path.c_str(), nullptr, flags)) return false;
        playing_ = Playing::Wav;
        return true;
    }
    case AudioChoice::Kind::Mp3:
        if (winmm::mciSendStringA(MciPlayCommand(path, loop).c_str(), nullptr, 0, nullptr) != 0)
            return false;
        playing_ = Playing::Mp3;
        return true;
    }
    return false;
}

void BackgroundMusic::Stop() {
    if (playing_ == Playing::Wav) winmm::PlaySoundA(nullptr, nullptr, 0);
    // "close all" closes every MCI device the process opened, not only this one.
    if (playing_ == Playing::Mp3) winmm::mciSendStringA("close all", nullptr, 0, nullptr);
    playing_ = Playing::Nothing;
}

} // namespace qvl::win32
