#pragma once
// Lets waiting window events run once, while this thread waits for something
// else (a program it started, a long install step).

namespace qvl::win32 {

// Dispatches the messages waiting in this thread's queue. A quit request is
// posted again, so that the program's own message loop still sees it.
void PumpWindowEvents();

} // namespace qvl::win32
