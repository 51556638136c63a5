#pragma once
// The platform's share sheet: the player passes a text on.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/SceneObject.h"

namespace rr {

class Log;
class ServiceOverlay;

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void share(const std::string& text) = 0;
};

/// Sharing on a desktop: the text goes on the clipboard (the window's, when the host gives one;
/// otherwise a file, else memory) and a short toast says so.
class LocalShareSheet : public ShareSheet {
public:
    /// Puts text on the system clipboard; false when it could not.
    using Clipboard = std::function<bool(const std::string& text)>;
    static constexpr double kToastSeconds = 2.0;

    LocalShareSheet(ServiceOverlay& overlay, std::filesystem::path fallbackFile, Log& log);
    ~LocalShareSheet() override;

    void share(const std::string& text) override;
    /// The window host's clipboard; none (headless) writes the fallback file.
    void setClipboard(Clipboard clipboard) { clipboard_ = std::move(clipboard); }

    /// The text shared last.
    const std::string& lastText() const { return last_; }
    /// The toast's text while it shows, else "".
    std::string toastText() const;

    void tick(double dt);

private:
    ServiceOverlay& overlay_;
    std::filesystem::path file_;
    Log& log_;
    Clipboard clipboard_;
    std::string last_;
    ObjectHandle toast_{};
    double toastLeft_ = 0;
};

} // namespace rr
