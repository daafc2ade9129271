// The setup program starts by loading its welcome form; everything else runs
// from that form's events and the windows it opens.

#include <windows.h>

#include "setup/app/setup_run.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Every window and callback of the run refers to it: it lives until the
    // program ends, which is never by returning from here.
    qvl::win32::SetupRun run;
    run.Start();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (run.PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    run.End();
}
