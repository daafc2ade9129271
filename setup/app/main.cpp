// The setup program starts by loading its welcome form; everything else runs
// from that form's events and the windows it opens.

#include <windows.h>

#include "setup/app/setup_program.h"
#include "setup/app/startup_sequence.h"
#include "setup/ui/win32/classic_window_form.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    qvl::win32::StartSetup();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (qvl::win32::TranslateClassicWindowMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    qvl::win32::Program().CleanupAndExit();
}
