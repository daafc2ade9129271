#include "setup/platform/win32/win32_network_state.h"

#include <windows.h>

#include "setup/platform/win32/system_sensapi.h"
#include "setup/platform/win32/system_wininet.h"

namespace qvl::win32 {

NetworkAnswer Win32NetworkState::InternetConnected() {
    DWORD flags = 0;
    if (!wininet::InternetGetConnectedState(&flags, 0)) return {};
    return {true, flags};
}

NetworkAnswer Win32NetworkState::NetworkAlive() {
    // FALSE means no network, or with a last error, a failed call: both are no.
    DWORD flags = 0;
    if (!sensapi::IsNetworkAlive(&flags)) return {};
    return {true, flags};
}

} // namespace qvl::win32
