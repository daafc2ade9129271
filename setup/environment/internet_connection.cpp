/*
 * Asks first whether the Internet is connected and names the type from the reported flags. Only on
 * a no does it fall back to the network-alive test, where LAN gives "LAN" and WAN or AOL gives
 * "Modem". A yes with no recognised flag leaves the type empty.
 */
#include "setup/environment/internet_connection.h"

namespace qvl {

InternetConnection DetectInternetConnection(NetworkState& network) {
    const NetworkAnswer internet = network.InternetConnected();
    if (internet.yes) {
        // The first flag set names the type, offline before all others.
        if (internet.flags & internet_flags::kOffline) return {true, "Offline"};
        if (internet.flags & internet_flags::kLan) return {true, "LAN"};
        if (internet.flags & internet_flags::kModem) return {true, "Modem"};
        if (internet.flags & internet_flags::kProxy) return {true, "Proxy"};
        return {true, ""};
    }
    const NetworkAnswer alive = network.NetworkAlive();
    // Neither test saying yes gives the default: not connected, with an empty type.
    if (!alive.yes) return {};
    if (alive.flags & network_alive_flags::kLan) return {true, "LAN"};
    if (alive.flags & (network_alive_flags::kWan | network_alive_flags::kAol))
        return {true, "Modem"};
    return {true, ""};
}

} // namespace qvl
