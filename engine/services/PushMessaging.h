#pragma once
// Push messaging: the device's token once it is known, and messages as they arrive. Handlers run
// on the frame loop's thread.

#include <functional>
#include <string>
#include <vector>

namespace rr {

class PushMessaging {
public:
    using Handler = std::function<void(const std::string&)>;
    virtual ~PushMessaging() = default;
    /// Called once with the token (on the next frame when the token is known already).
    virtual void addTokenHandler(Handler handler) = 0;
    /// Called with each message's text.
    virtual void addMessageHandler(Handler handler) = 0;
};

/// Push messaging on a desktop: a token made from the random source at start, delivered once to
/// every handler on the frame after it registered; messages only come from deliverMessage.
class LocalPushMessaging : public PushMessaging {
public:
    explicit LocalPushMessaging(std::string token) : token_(std::move(token)) {}

    void addTokenHandler(Handler handler) override;
    void addMessageHandler(Handler handler) override;

    /// Hands the token to handlers that have not had it yet (once per frame).
    void tick();
    /// A message arrives (tests, a later desktop notifier).
    void deliverMessage(const std::string& text);

    const std::string& token() const { return token_; }
    int tokensDelivered() const { return delivered_; }

private:
    std::string token_;
    std::vector<Handler> waiting_;
    std::vector<Handler> messageHandlers_;
    int delivered_ = 0;
};

} // namespace rr
