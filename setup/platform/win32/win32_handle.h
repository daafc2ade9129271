#pragma once
// Owners of Win32 handles, so that every exit path closes them. This is the
// one place that closes, releases or deletes a handle; everything else holds
// its handles in one of these.

#include <windows.h>

#include <objbase.h>

#include "setup/platform/win32/unique_handle.h"

namespace qvl::win32 {

namespace handle_traits {

inline bool IsKernelHandle(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// CreateFile and FindFirstFile report failure as INVALID_HANDLE_VALUE, the
// other kernel calls as null.
struct File {
    using Type = HANDLE;
    static Type Empty() { return INVALID_HANDLE_VALUE; }
    static bool Holds(Type handle) { return IsKernelHandle(handle); }
    void Close(Type handle) const { CloseHandle(handle); }
};

struct Kernel : File {
    static Type Empty() { return nullptr; }
};

struct Find {
    using Type = HANDLE;
    static Type Empty() { return INVALID_HANDLE_VALUE; }
    static bool Holds(Type handle) { return IsKernelHandle(handle); }
    void Close(Type handle) const { FindClose(handle); }
};

struct RegistryKey {
    using Type = HKEY;
    static Type Empty() { return nullptr; }
    static bool Holds(Type key) { return key != nullptr; }
    void Close(Type key) const { RegCloseKey(key); }
};

struct Module {
    using Type = HMODULE;
    static Type Empty() { return nullptr; }
    static bool Holds(Type module) { return module != nullptr; }
    void Close(Type module) const { FreeLibrary(module); }
};

template <typename Object> struct Gdi {
    using Type = Object;
    static Type Empty() { return nullptr; }
    static bool Holds(Type object) { return object != nullptr; }
    void Close(Type object) const { DeleteObject(object); }
};

// A DC from GetDC goes back to the window it came from.
struct WindowDc {
    using Type = HDC;
    static Type Empty() { return nullptr; }
    static bool Holds(Type dc) { return dc != nullptr; }
    void Close(Type dc) const { ReleaseDC(window, dc); }
    HWND window = nullptr;
};

// Holds the object that a SelectObject replaced, and puts it back.
struct Selection {
    using Type = HGDIOBJ;
    static Type Empty() { return nullptr; }
    static bool Holds(Type previous) { return previous != nullptr && previous != HGDI_ERROR; }
    void Close(Type previous) const { SelectObject(dc, previous); }
    HDC dc = nullptr;
};

template <typename Pointee> struct CoTaskMem {
    using Type = Pointee*;
    static Type Empty() { return nullptr; }
    static bool Holds(Type memory) { return memory != nullptr; }
    void Close(Type memory) const { CoTaskMemFree(memory); }
};

// A DC of CreateCompatibleDC, for drawing off screen.
struct MemoryDc {
    using Type = HDC;
    static Type Empty() { return nullptr; }
    static bool Holds(Type dc) { return dc != nullptr; }
    void Close(Type dc) const { DeleteDC(dc); }
};

struct WindowsHook {
    using Type = HHOOK;
    static Type Empty() { return nullptr; }
    static bool Holds(Type hook) { return hook != nullptr; }
    void Close(Type hook) const { UnhookWindowsHookEx(hook); }
};

// A read-only view of a file mapping.
struct MappedView {
    using Type = const void*;
    static Type Empty() { return nullptr; }
    static bool Holds(Type view) { return view != nullptr; }
    void Close(Type view) const { UnmapViewOfFile(view); }
};

struct Window {
    using Type = HWND;
    static Type Empty() { return nullptr; }
    static bool Holds(Type window) { return window != nullptr; }
    void Close(Type window) const {
        if (IsWindow(window)) DestroyWindow(window);
    }
};

} // namespace handle_traits

using FileHandle = UniqueHandle<handle_traits::File>;
using KernelHandle = UniqueHandle<handle_traits::Kernel>; // process, thread, mutex, event
using FindHandle = UniqueHandle<handle_traits::Find>;
using RegistryKey = UniqueHandle<handle_traits::RegistryKey>;
using ModuleHandle = UniqueHandle<handle_traits::Module>; // from LoadLibrary
template <typename Object> using GdiObject = UniqueHandle<handle_traits::Gdi<Object>>;
using FontHandle = GdiObject<HFONT>;
using BrushHandle = GdiObject<HBRUSH>;
using PenHandle = GdiObject<HPEN>;
using WindowDc = UniqueHandle<handle_traits::WindowDc>;
using SelectedObject = UniqueHandle<handle_traits::Selection>;
template <typename Pointee> using CoTaskMemory = UniqueHandle<handle_traits::CoTaskMem<Pointee>>;
using OwnedWindow = UniqueHandle<handle_traits::Window>;
using MappedView = UniqueHandle<handle_traits::MappedView>;
using MemoryDc = UniqueHandle<handle_traits::MemoryDc>;
using WindowsHook = UniqueHandle<handle_traits::WindowsHook>;
using BitmapHandle = GdiObject<HBITMAP>;

// The DC of a window (null: the screen), released to it at the end.
inline WindowDc DcOf(HWND window) {
    return WindowDc(GetDC(window), {window});
}

// Selects object into dc until the result goes out of scope.
inline SelectedObject SelectInto(HDC dc, HGDIOBJ object) {
    return SelectedObject(SelectObject(dc, object), {dc});
}

// GetLastError, never 0 after a call that reported failure.
inline DWORD LastErrorOr(DWORD fallback) {
    DWORD error = GetLastError();
    return error != 0 ? error : fallback;
}

} // namespace qvl::win32
