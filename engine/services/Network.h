#pragma once
// Whether the network is reachable, as the game asks before online features and analytics.

namespace rr {

class Engine;

class Network {
public:
    virtual ~Network() = default;
    virtual bool reachable() const = 0;
};

/// Reachable when some interface other than loopback is up and has an address.
class SystemNetwork : public Network {
public:
    bool reachable() const override;
};

/// Always unreachable (--offline), or set by tests.
class FixedNetwork : public Network {
public:
    explicit FixedNetwork(bool reachable) : reachable_(reachable) {}
    bool reachable() const override { return reachable_; }
    void setReachable(bool r) { reachable_ = r; }

private:
    bool reachable_;
};

/// Whether the engine's network service reports the network reachable (false without one).
bool networkReachable(const Engine& engine);

} // namespace rr
