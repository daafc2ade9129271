// Which connection the missing-component window counts on: the system's Internet state, and the
// network test when that reports none.

#include <gtest/gtest.h>

#include "setup/environment/internet_connection.h"

namespace qvl {
namespace {

class FakeNetwork : public NetworkState {
  public:
    NetworkAnswer internet, alive;
    int aliveAsked = 0;
    NetworkAnswer InternetConnected() override { return internet; }
    NetworkAnswer NetworkAlive() override { return ++aliveAsked, alive; }
};

TEST(InternetConnection, SystemStateFirstThenTheNetworkTest) {
    using namespace internet_flags;
    namespace alive = network_alive_flags;
    struct Case {
        NetworkAnswer internet, alive;
        bool connected;
        const char* type;
        bool networkTested;
    } cases[] = {
        // The first flag set names the type: offline before LAN, LAN before modem and proxy.
        {{true, kOffline | kLan}, {}, true, "Offline", false},
        {{true, kLan | kModem | kProxy}, {}, true, "LAN", false},
        {{true, kModem | kProxy}, {}, true, "Modem", false},
        {{true, kProxy}, {}, true, "Proxy", false},
        {{true, 0}, {}, true, "", false},
        // No connection reported: a live network counts as one.
        {{false, 0}, {true, alive::kLan}, true, "LAN", true},
        {{false, 0}, {true, alive::kLan | alive::kWan}, true, "LAN", true},
        {{false, 0}, {true, alive::kWan}, true, "Modem", true},
        {{false, 0}, {true, alive::kAol}, true, "Modem", true},
        {{false, 0}, {true, 0}, true, "", true},
        // No network, a failed test, or no such test on the system: not connected.
        {{false, 0}, {false, 0}, false, "", true},
    };
    for (const Case& c : cases) {
        FakeNetwork network;
        network.internet = c.internet;
        network.alive = c.alive;
        const InternetConnection found = DetectInternetConnection(network);
        const std::string at = std::to_string(c.internet.yes) + "/" +
                               std::to_string(c.internet.flags) + " alive " +
                               std::to_string(c.alive.yes) + "/" + std::to_string(c.alive.flags);
        EXPECT_EQ(found.connected, c.connected) << at;
        EXPECT_EQ(found.type, c.type) << at;
        EXPECT_EQ(network.aliveAsked > 0, c.networkTested) << at;
    }
}

} // namespace
} // namespace qvl
