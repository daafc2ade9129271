// planting_probe [name.dll ...]: loads each DLL by its bare name, with the search order every
// program starts with, as a careless program or a system DLL on its behalf would. Beside planted
// DLLs it shows which names the loader takes from the program's folder. With no names it loads
// nothing itself: what is then loaded from its folder, the loader brought in for any program
// that imports user32, before the program's first instruction.

#include <windows.h>

#include <shellapi.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Imported as by every program with windows.
    if (GetDesktopWindow() == nullptr) return 1;
    int count = 0;
    LPWSTR* names = CommandLineToArgvW(GetCommandLineW(), &count);
    if (names == nullptr) return 1;
    for (int i = 1; i < count; ++i)
        LoadLibraryW(names[i]);
    LocalFree(names);
    return 0;
}
