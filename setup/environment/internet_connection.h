#pragma once
// Whether the machine reaches the Internet, and how: the downloader is offered only on a
// connection, and on its own only over a LAN.

#include "setup/platform/network_state.h"

#include <string>

namespace qvl {

struct InternetConnection {
    bool connected = false;
    std::string type; // "LAN", "Modem", "Proxy", "Offline", or empty
};

// The connection the system reports; when it reports none, a network that is alive counts as
// one (a LAN as "LAN", a WAN or AOL line as "Modem").
InternetConnection DetectInternetConnection(NetworkState& network);

} // namespace qvl
