#pragma once
// What the system knows about the machine's network: the Internet connection state and, where
// that reports none, whether any network is alive.

#include <cstdint>

namespace qvl {

// InternetGetConnectedState's flags.
namespace internet_flags {
inline constexpr uint32_t kModem = 0x01;
inline constexpr uint32_t kLan = 0x02;
inline constexpr uint32_t kProxy = 0x04;
inline constexpr uint32_t kOffline = 0x20;
} // namespace internet_flags

// IsNetworkAlive's flags.
namespace network_alive_flags {
inline constexpr uint32_t kLan = 0x01;
inline constexpr uint32_t kWan = 0x02;
inline constexpr uint32_t kAol = 0x04;
} // namespace network_alive_flags

struct NetworkAnswer {
    bool yes = false;   // the call answered true
    uint32_t flags = 0; // valid only with yes
};

class NetworkState {
  public:
    virtual ~NetworkState() = default;
    // InternetGetConnectedState: yes when the system reports a connection.
    virtual NetworkAnswer InternetConnected() = 0;
    // IsNetworkAlive: yes when a network is alive; a failed call (or none on the system)
    // answers no.
    virtual NetworkAnswer NetworkAlive() = 0;
};

} // namespace qvl
