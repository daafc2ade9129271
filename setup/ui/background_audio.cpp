/*
 * Picks the background music file, gives the start-up audio state and builds the media control
 * play command.
 */
#include "setup/ui/background_audio.h"

#include "setup/base/file_helpers.h"

#include <utility>

namespace qvl {

AudioChoice ChooseBackgroundAudio(const std::string& sourceFolder, FileSystem& files) {
    for (auto [name, kind] : {std::pair{"audio.wav", AudioChoice::Kind::Wav},
                              std::pair{"audio.mp3", AudioChoice::Kind::Mp3}}) {
        const std::string path = sourceFolder + "\\" + name;
        // A folder that happens to be named audio.wav is skipped.
        if (PathExists(files, path) && !FolderExists(files, path))
            return {kind, files.AsFile(path)};
    }
    return {};
}

int16_t AudioStateAtStartUp(bool audioPlay, bool interactive, bool showWelcome) {
    // Music is off unless it is asked for and the run is interactive.
    if (!audioPlay || !interactive) return 0;
    return showWelcome ? 1 : 2;
}

std::string MciPlayCommand(const std::string& shortPath, bool loop) {
    return "play " + shortPath + (loop ? " REPEAT" : "");
}

} // namespace qvl
