#pragma once
// Analytics events: a name, optionally one integer parameter. The game decides when to log
// (only while the network is reachable); an implementation only records.

#include <string_view>

namespace rr {

class Analytics {
public:
    virtual ~Analytics() = default;
    /// An event with no parameters.
    virtual void logEvent(std::string_view name) = 0;
    /// An event with one integer parameter.
    virtual void logEvent(std::string_view name, std::string_view parameter, long long value) = 0;
    /// The predefined virtual-currency events: gems earned or spent, with the item they were for.
    virtual void logEarnVirtualCurrency(std::string_view currency, long long value) = 0;
    virtual void logSpendVirtualCurrency(std::string_view item, std::string_view currency, long long value) = 0;
};

} // namespace rr
