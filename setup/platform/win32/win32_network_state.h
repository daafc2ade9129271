#pragma once
// The network state from wininet.dll and sensapi.dll, both taken from the system folder.

#include "setup/platform/network_state.h"

namespace qvl::win32 {

class Win32NetworkState final : public NetworkState {
  public:
    NetworkAnswer InternetConnected() override;
    NetworkAnswer NetworkAlive() override;
};

} // namespace qvl::win32
