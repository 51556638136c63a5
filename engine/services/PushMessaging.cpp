/*
 * Keeps handlers in registration order: tick hands the token to the waiting ones and forgets them,
 * deliverMessage calls the message handlers every time.
 */
#include "engine/services/PushMessaging.h"

#include <utility>

namespace rr {

void LocalPushMessaging::addTokenHandler(Handler handler) {
    if (handler) waiting_.push_back(std::move(handler));
}

void LocalPushMessaging::addMessageHandler(Handler handler) {
    if (handler) messageHandlers_.push_back(std::move(handler));
}

void LocalPushMessaging::tick() {
    if (waiting_.empty()) return;
    // The list is emptied before any call, so a handler registered during one waits for the next
    // tick.
    std::vector<Handler> now = std::move(waiting_);
    waiting_.clear();
    for (Handler& h : now) {
        ++delivered_;
        h(token_);
    }
}

void LocalPushMessaging::deliverMessage(const std::string& text) {
    for (std::size_t i = 0; i < messageHandlers_.size(); ++i) messageHandlers_[i](text);
}

} // namespace rr
