// Times Pellox.dll's doLoadFile of a 512 MiB file, from the call until
// notification 103 arrives at a window, against reading the same file with
// ReadFile into a buffer in this program. Then checks that the digests of the
// loaded buffer cover all of it. Usage: pellox_load_timing [file] [MiB]
#include "Pellox.h"

#include "pellox/digests/crc32.h"
#include "pellox/digests/text_form.h"
#include "pellox/digests/whirlpool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Filled by receive from a WM_COPYDATA notification: its dwData code, its cbData size, and lpData
// read as a null-terminated string, which is empty when lpData is null.
struct Received {
    bool arrived = false;
    ULONG_PTR code = 0;
    DWORD size = 0;
    std::string text;
};

// Shared by receive and wait_for_notification. It is reset before each wait so that an earlier
// notification cannot end the next wait.
Received g_received;

LRESULT CALLBACK receive(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
        g_received.arrived = true;
        g_received.code = data->dwData;
        g_received.size = data->cbData;
        g_received.text = data->lpData ? static_cast<const char*>(data->lpData) : "";
        // GetMessage handles a sent message without returning; a posted one
        // wakes the wait loop.
        PostMessageA(hwnd, WM_NULL, 0, 0);
        return TRUE;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// Pumps this thread's messages until receive has stored a notification, or until GetMessageA
// returns 0 or -1. It then waits for the thread whose handle the start call returned as an int,
// and closes that handle, so each measurement ends only after that thread has finished.
Received wait_for_notification(int started) {
    g_received = {};
    MSG msg;
    while (!g_received.arrived && GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    const HANDLE thread = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(started));
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return g_received;
}

bool write_test_file(const char* path, std::size_t size) {
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::vector<std::uint8_t> chunk(1 << 20);
    std::uint32_t x = 2463534242u;
    bool ok = true;
    // Writes xorshift output in 1 MiB chunks. The state x carries across chunks, so the sequence
    // runs on through the whole file. main passes whole MiB, so the chunks fill the size exactly.
    for (std::size_t done = 0; ok && done < size; done += chunk.size()) {
        for (auto& b : chunk) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = std::uint8_t(x);
        }
        DWORD written = 0;
        ok = WriteFile(h, chunk.data(), DWORD(chunk.size()), &written, nullptr) &&
             written == chunk.size();
    }
    CloseHandle(h);
    return ok;
}

// ReadFile of the whole file in one call, into the given buffer or, when it is
// null, into one allocated within the timing as the library must do.
double read_file_seconds(const char* path, std::uint8_t* into, std::size_t size) {
    const auto start = Clock::now();
    // The allocation happens after start is taken, so its cost falls inside the measured time.
    std::unique_ptr<std::uint8_t[]> fresh(into ? nullptr : new std::uint8_t[size + 6]);
    if (!into) into = fresh.get();
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD got = 0;
    const BOOL ok = ReadFile(h, into, DWORD(size), &got, nullptr);
    CloseHandle(h);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A failed or short read returns -1.0 instead of a time.
    return ok && got == size ? seconds : -1.0;
}

// Sorts a copy and takes the element at size/2: of five timings, the third smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "pellox_load_timing.bin";
    const std::size_t mib = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 512;
    // Converts MiB to bytes: the default 512 gives 536870912.
    const std::size_t size = mib << 20;
    if (!write_test_file(path, size)) {
        std::printf("cannot write %s\n", path);
        return 1;
    }

    WNDCLASSA wc{};
    wc.lpfnWndProc = receive;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PelloxLoadTiming";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "Pellox load timing", WS_OVERLAPPEDWINDOW, 0,
                                  0, 200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    doInitDLL(window);

    std::unique_ptr<std::uint8_t[]> own(new std::uint8_t[size]);
    std::vector<double> reuse_times, fresh_times, load_times;
    // In each round the two ReadFile timings come first, then doReleaseBuffer, then the timed
    // load. The load's time runs from the doLoadFile call to the end of its thread.
    for (int round = 0; round < 5; ++round) {
        reuse_times.push_back(read_file_seconds(path, own.get(), size));
        fresh_times.push_back(read_file_seconds(path, nullptr, size));
        doReleaseBuffer();
        const auto start = Clock::now();
        const int started = doLoadFile(path, static_cast<int>(size));
        const Received r = wait_for_notification(started);
        load_times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        // The load counts as done only with code 103 and an empty payload; anything else ends the
        // program with exit code 1.
        if (r.code != 103 || r.size != 0) {
            std::printf("load failed: code %lu cbData %lu\n", (unsigned long)r.code,
                        (unsigned long)r.size);
            return 1;
        }
    }
    const double reuse_s = median(reuse_times), fresh_s = median(fresh_times),
                 load_s = median(load_times);
    // Prints milliseconds and decimal MB per second: 536870912 bytes in 0.25 s show as 250.0 ms
    // and 2147 MB/s.
    const auto line = [size](const char* what, double s) {
        std::printf("%-40s %8.1f ms %7.0f MB/s\n", what, s * 1e3, size / s / 1e6);
    };
    std::printf("%zu MiB, median of 5 (file in the system cache after the first pass)\n", mib);
    line("ReadFile into a buffer used before", reuse_s);
    line("ReadFile into a newly allocated buffer", fresh_s);
    line("doLoadFile until notification 103", load_s);
    std::printf("load / ReadFile (new buffer): %.2f   load / ReadFile (used buffer): %.2f\n",
                load_s / fresh_s, load_s / reuse_s);

    // The loaded buffer's digests must cover every byte of it.
    const auto digest_check = [&](int(PELLOX_CALL * start)(void), const std::string& want,
                                  const char* name) {
        // Times each digest from its start call until the notification arrives and the thread has
        // ended, then compares the notification's text with the expected string.
        const auto t0 = Clock::now();
        const Received r = wait_for_notification(start());
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        std::printf("%-9s of the buffer: %7.1f ms  %s\n", name, s * 1e3,
                    r.text == want ? "matches" : "MISMATCH");
        return r.text == want;
    };
    // The expected texts are computed here from own, which the last round's ReadFile filled with
    // the file. CRC-32 is put in decimal_text form and Whirlpool in hex_text form.
    const bool crc_ok =
        digest_check(doCRC32, pellox::decimal_text(pellox::crc32(own.get(), size)), "CRC-32");
    const pellox::WhirlpoolDigest w = pellox::whirlpool(own.get(), size);
    const bool whirlpool_ok =
        digest_check(doWhirlpool, pellox::hex_text(w.data(), w.size()), "Whirlpool");

    doExitDLL();
    DestroyWindow(window);
    DeleteFileA(path);
    // The exit code is 0 only when both digests match.
    return crc_ok && whirlpool_ok ? 0 : 1;
}
