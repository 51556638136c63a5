/*
 * Imitates an ad network inside the engine: a request succeeds or fails by a random draw after a
 * delay, and ads appear as panels built from UI widgets. The service holds the lasting reference
 * to a shared core; ads and callbacks point to the core weakly, and the core points to ads weakly,
 * so callers decide how long an ad lives. Loading only records when and how a request will end,
 * and a per-frame tick then reports failures, moves the countdown and grants the reward. The
 * closed and failure handlers run after the ad's state has settled, so they may call load() again.
 */
#include "engine/services/LocalAdService.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rr {

namespace {

constexpr Color kShade{0.04f, 0.05f, 0.08f, 0.96f};
// The stand-in banner is plainly an ad and plainly not the game's: grey, with an "AD" tag.
constexpr Color kBannerFace{0.88f, 0.88f, 0.9f, 1};
constexpr Color kBannerEdge{0.62f, 0.62f, 0.66f, 1};
constexpr Color kBannerTag{0.42f, 0.42f, 0.47f, 1};
constexpr Color kBannerInk{0.3f, 0.3f, 0.34f, 1};
constexpr Color kCloseFace{0.35f, 0.35f, 0.4f, 1};
constexpr Color kBarFace{1, 0.8f, 0.1f, 1};
// Resolution of the fill rate: rates are rounded to the nearest 1/10000.
constexpr int kFillSteps = 10000;

} // namespace

namespace localads {
// Declared ahead because the core keeps weak pointers to ads while the ad's inline methods use the
// core's members. The core's larger methods are defined after LocalAd for the same reason.
class LocalAd;
}
using localads::LocalAd;

struct LocalAdService::Core : std::enable_shared_from_this<LocalAdService::Core> {
    // A plain reference, so the overlay must outlive the core.
    ServiceOverlay& overlay;
    Settings settings;
    std::vector<std::weak_ptr<LocalAd>> ads;
    std::weak_ptr<LocalAd> fullScreen;  // the video or interstitial on screen
    std::weak_ptr<LocalAd> banner;      // the banner whose strip is up

    // Widgets, valid for the overlay canvas they were built on.
    int builtFor = -1;
    // Handles are resolved at each use, while the raw widget pointers below may be followed only
    // while builtFor equals the overlay's generation.
    ObjectHandle panel{}, bannerStrip{};
    ui::Text* title = nullptr;
    ui::Text* countdown = nullptr;
    ui::Text* bannerText = nullptr;
    ui::Image* bar = nullptr;
    // Seconds now written in the countdown, so the text is set only when the number changes; -1
    // forces the next tick to write it.
    int shownSeconds = -1;
    // Kept apart from fullScreen, which expires when the owner releases the ad and so can't tell
    // that a panel still needs taking down.
    bool panelUp = false;

    double lastInterstitialAt = -1;  // engine time the last interstitial went up; negative: none yet

    Core(ServiceOverlay& o, Settings s) : overlay(o), settings(std::move(s)) {}
    double now() const { return overlay.engine().time(); }
    // Both limits use engine time, and the gap runs from when the last interstitial went up, not
    // from when it closed. With a gap of 60 and one shown at 100, a request at 159 is refused and
    // one at 160 passes.
    bool interstitialDue() const {
        const LocalAdTiming& t = settings.timing;
        if (now() < t.interstitialMinPlaySeconds) return false;
        return lastInterstitialAt < 0 || now() - lastInterstitialAt >= t.interstitialGapSeconds;
    }
    void build();
    void present(LocalAd& ad);
    void close(bool byPlayer);
    void tick();
    void showBannerStrip(LocalAd* ad);
};

namespace localads {

class LocalAd : public Ad, public std::enable_shared_from_this<LocalAd> {
public:
    // A full-screen ad goes Idle, Loading, Loaded, Showing, Used, and needs a new load() before
    // another view. A failed request returns to Idle. A banner stays Loaded while its strip is up,
    // so it can be hidden and shown again without loading.
    enum class State { Idle, Loading, Loaded, Showing, Used, Destroyed };

    LocalAd(std::weak_ptr<LocalAdService::Core> core, AdKind kind, std::string unit)
        : core_(std::move(core)), kind_(kind), unit_(std::move(unit)) {}

    AdKind kind() const override { return kind_; }
    const std::string& unitId() const override { return unit_; }

    void load() override {
        auto core = core_.lock();
        // A request made while one is pending or loaded replaces it and starts the wait afresh; an
        // ad on screen is left alone.
        if (!core || state_ == State::Destroyed || state_ == State::Showing) return;
        core->overlay.root();  // its ticks report the request's outcome
        state_ = State::Loading;
        failReported_ = false;
        readyAt_ = core->now() + core->settings.timing.loadSeconds;
        // The fill is drawn when the request is made, so a seed gives the same answers.
        const int threshold = static_cast<int>(std::lround(core->settings.timing.fillRate * kFillSteps));
        // A fill rate of 0.25 gives a threshold of 2500, and the request fills when the number
        // drawn is below it. An empty identifier takes no number from the random source.
        filled_ = !unit_.empty() && core->overlay.engine().random().range(0, kFillSteps) < threshold;
        // Reachability is read once, after the draw, so being offline doesn't shift the random
        // sequence and a later change of network doesn't alter this request.
        offline_ = core->settings.network && !core->settings.network->reachable();
        if (offline_) filled_ = false;
    }

    bool isLoaded() const override {
        auto core = core_.lock();
        if (!core) return false;
        // No timer marks an ad as loaded: the change happens when somebody asks, which is why
        // state_ is mutable.
        if (state_ == State::Loading && filled_ && core->now() >= readyAt_) state_ = State::Loaded;
        return state_ == State::Loaded;
    }

    void show() override {
        auto core = core_.lock();
        if (!core || !isLoaded()) return;
        if (kind_ == AdKind::Banner) {
            bannerUp_ = true;
            core->showBannerStrip(this);
            return;
        }
        if (core->fullScreen.lock()) return;  // one full-screen ad at a time
        if (kind_ == AdKind::Interstitial && !core->interstitialDue()) return;  // paced: it stays loaded
        // State and start time must be set before present(), whose immediate tick() reads the
        // elapsed time.
        state_ = State::Showing;
        shownAt_ = core->now();
        rewarded_ = false;
        core->present(*this);
    }

    void hide() override {
        auto core = core_.lock();
        if (kind_ != AdKind::Banner || !core) return;
        bannerUp_ = false;
        // Another banner may have taken over the strip since; only the one that holds it may take
        // it down.
        if (core->banner.lock().get() == this) core->showBannerStrip(nullptr);
    }

    void destroy() override {
        // Handlers first: a destroyed ad calls none, not even while it is taken off the screen.
        onRewardEarned = nullptr;
        onClosed = nullptr;
        onFailedToLoad = nullptr;
        auto core = core_.lock();
        if (core && state_ == State::Showing) core->close(false);
        if (core && core->banner.lock().get() == this) core->showBannerStrip(nullptr);
        // Set last, because close() acts only on an ad still Showing and leaves it Used.
        state_ = State::Destroyed;
    }

    // ---- what the service drives -----------------------------------------------------------------
    double length(const LocalAdService::Core& core) const {
        return kind_ == AdKind::Rewarded ? core.settings.timing.rewardedSeconds : core.settings.timing.interstitialSeconds;
    }
    double shownFor(const LocalAdService::Core& core) const { return core.now() - shownAt_; }
    bool rewarded() const { return rewarded_; }
    bool showing() const { return state_ == State::Showing; }
    bool bannerUp() const { return bannerUp_ && state_ != State::Destroyed; }

    /// Reports a request that found no ad once its load time has passed.
    void checkFailure(const LocalAdService::Core& core) {
        // A request that filled is passed over here; isLoaded() handles it.
        if (state_ != State::Loading || filled_ || failReported_ || core.now() < readyAt_) return;
        failReported_ = true;
        // Settled before the handler runs, so a load() called from the handler isn't overwritten.
        state_ = State::Idle;
        if (auto handler = onFailedToLoad)
            handler(unit_.empty() ? "no ad unit identifier" : offline_ ? "network unreachable" : "no fill");
    }

    void earn(const LocalAdService::Core& core) {
        if (rewarded_ || kind_ != AdKind::Rewarded) return;
        // Set before the handler so that one view pays once, although tick() calls this on every
        // frame after the end; show() clears it for the next view.
        rewarded_ = true;
        // A copy runs: the handler may replace or destroy this ad's handlers.
        if (auto handler = onRewardEarned) handler(AdReward{core.settings.rewardType, core.settings.rewardAmount});
    }

    void closed() {
        // Leaves Showing first, since load() refuses an ad in that state and the handler may want
        // the next one.
        state_ = State::Used;
        if (auto handler = onClosed) handler();
    }

private:
    std::weak_ptr<LocalAdService::Core> core_;
    AdKind kind_;
    std::string unit_;
    mutable State state_ = State::Idle;
    bool filled_ = false;
    bool offline_ = false;
    bool failReported_ = false;
    bool rewarded_ = false;
    bool bannerUp_ = false;
    double readyAt_ = 0;
    double shownAt_ = 0;
};

} // namespace localads

void LocalAdService::Core::build() {
    SceneObject* root = overlay.root();
    // Widgets are built once per canvas generation. The root is requested before the comparison,
    // so a generation changed by that call is noticed.
    if (builtFor == overlay.generation()) return;
    builtFor = overlay.generation();
    shownSeconds = -1;

    // The bottom edge, where the game's screens leave room, under their dialogs; a standard
    // banner's size (320 x 50 at three canvas units a point).
    SceneObject* strip = overlay.node(overlay.underRoot(), "Banner", {0.5f, 1}, {0, 0}, {1080, 150});
    strip->addComponent<ui::Image>()->color = kBannerEdge;
    SceneObject* face = overlay.node(strip, "Face", {0.5f, 1}, {0, 0}, {1080, 144});
    face->addComponent<ui::Image>()->color = kBannerFace;
    SceneObject* tag = overlay.node(face, "Tag", {0, 0.5f}, {30, 0}, {84, 52});
    tag->addComponent<ui::Image>()->color = kBannerTag;
    overlay.label(tag, "Text", "AD", {0.5f, 0.5f}, {0, 0}, {84, 52}, 34);
    bannerText = overlay.label(face, "Text", "", {0.5f, 0.5f}, {50, 0}, {900, 120}, 36, kBannerInk);
    strip->setActive(false);
    bannerStrip = strip->handle();

    SceneObject* p = overlay.layer(root, "AdPanel", kShade);
    title = overlay.label(p, "Title", "", {0.5f, 0.5f}, {0, -200}, {1000, 120}, 72);
    countdown = overlay.label(p, "Countdown", "", {0.5f, 0.5f}, {0, 0}, {600, 200}, 160);
    SceneObject* track = overlay.node(p, "Track", {0.5f, 0.5f}, {0, 180}, {800, 30});
    track->addComponent<ui::Image>()->color = kCloseFace;
    SceneObject* fill = overlay.node(track, "Fill", {0, 0.5f}, {0, 0}, {800, 30});
    bar = fill->addComponent<ui::Image>();
    bar->color = kBarFace;
    bar->fillMethod = ui::FillMethod::Horizontal;
    bar->fillAmount = 0;
    // The close button sits in the top right corner, as players look for it.
    overlay.button(p, "Close", "X", {1, 0}, {-100, 100}, {140, 140}, kCloseFace, [weak = weak_from_this()] {
        if (auto core = weak.lock()) core->close(true);
    });
    p->setActive(false);
    panel = p->handle();
}

void LocalAdService::Core::present(LocalAd& ad) {
    build();
    // Needs an ad owned by a shared_ptr, as the create functions make them; otherwise the weak
    // pointer would be empty and the next tick would take the panel down.
    fullScreen = ad.weak_from_this();
    if (ad.kind() == AdKind::Interstitial) lastInterstitialAt = now();
    shownSeconds = -1;
    if (title) title->setText(ad.kind() == AdKind::Rewarded ? "Rewarded video" : "Advertisement");
    if (SceneObject* p = overlay.engine().resolve(panel)) p->setActive(true);
    panelUp = true;
    // Fills in the countdown and bar at once, so the panel doesn't appear with the previous view's
    // values.
    tick();
}

// The slot is emptied and the panel hidden before the ad's closed handler runs, so a handler that
// shows another ad finds the slot free and its panel isn't hidden afterwards. The local pointer
// keeps the ad alive if the handler drops the owner's reference.
void LocalAdService::Core::close(bool /*byPlayer*/) {
    auto ad = fullScreen.lock();
    fullScreen.reset();
    panelUp = false;
    if (SceneObject* p = overlay.engine().resolve(panel)) p->setActive(false);
    if (ad && ad->showing()) ad->closed();
}

void LocalAdService::Core::showBannerStrip(LocalAd* ad) {
    build();
    banner = ad ? ad->weak_from_this() : std::weak_ptr<LocalAd>{};
    if (ad && bannerText) bannerText->setText("Banner ad  " + ad->unitId());
    if (SceneObject* s = overlay.engine().resolve(bannerStrip)) s->setActive(ad != nullptr);
}

void LocalAdService::Core::tick() {
    // Goes by index because a failure handler may create ads, which prunes and grows this list;
    // iterators would be invalidated.
    for (std::size_t i = 0; i < ads.size(); ++i)
        if (auto ad = ads[i].lock()) ad->checkFailure(*this);

    auto ad = fullScreen.lock();
    if (!ad) {
        // The ad went away while on screen (its owner released it): take its panel down.
        if (panelUp) close(false);
        return;
    }
    if (builtFor != overlay.generation()) {
        // The canvas went away under the ad (every object torn down): the view ends unwatched.
        close(false);
        return;
    }
    const double length = ad->length(*this);
    const double t = ad->shownFor(*this);
    // Rounded up, so a 5 second view reads 5 at 0.2 seconds, 1 at 4.5 and 0 only once it is over.
    // The bar at 2 seconds stands at 0.4.
    const int left = static_cast<int>(std::ceil(std::max(0.0, length - t)));
    if (left != shownSeconds && countdown) {
        shownSeconds = left;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", left);
        countdown->setText(buf);
    }
    if (bar) bar->fillAmount = static_cast<float>(std::min(1.0, t / length));
    if (t < length) return;
    ad->earn(*this);
    // Otherwise the finished view stays up, reward already granted, until it is closed.
    if (settings.playOutByThemselves) close(false);
}

LocalAdService::LocalAdService(ServiceOverlay& overlay, Settings settings)
    : core_(std::make_shared<Core>(overlay, std::move(settings))) {
    core_->ads.reserve(16);
    std::weak_ptr<Core> weak = core_;
    // The callback ignores the frame's step because durations come from engine time. Its weak
    // pointer makes it idle once the service is gone.
    overlay.addTick([weak](double) {
        if (auto c = weak.lock()) c->tick();
    });
}

LocalAdService::~LocalAdService() = default;

namespace {
template <class List>
void prune(List& ads) {
    // Run before each new ad is added, so entries for released ads don't pile up.
    std::erase_if(ads, [](const auto& w) { return w.expired(); });
}
} // namespace

AdHandle LocalAdService::createRewarded(const std::string& unitId) {
    prune(core_->ads);
    auto ad = std::make_shared<LocalAd>(core_, AdKind::Rewarded, unitId);
    core_->ads.push_back(ad);
    return ad;
}

AdHandle LocalAdService::createInterstitial(const std::string& unitId) {
    prune(core_->ads);
    auto ad = std::make_shared<LocalAd>(core_, AdKind::Interstitial, unitId);
    core_->ads.push_back(ad);
    return ad;
}

AdHandle LocalAdService::createBanner(const std::string& unitId) {
    prune(core_->ads);
    auto ad = std::make_shared<LocalAd>(core_, AdKind::Banner, unitId);
    core_->ads.push_back(ad);
    return ad;
}

const std::string& LocalAdService::testUnitId(AdKind kind) const {
    const AdTestIds& ids = core_->settings.testIds;
    switch (kind) {
    case AdKind::Banner: return ids.banner;
    case AdKind::Interstitial: return ids.interstitial;
    case AdKind::Rewarded: break;
    }
    return ids.rewarded;
}

// The pointer doesn't own the ad: it is good only while the ad's owner keeps it, so don't store
// it.
Ad* LocalAdService::showing() const { return core_->fullScreen.lock().get(); }

bool LocalAdService::bannerVisible() const {
    auto b = core_->banner.lock();
    return b && b->bannerUp();
}

void LocalAdService::closeShowing() { core_->close(true); }

// Read on each tick, so it also applies to a view already on screen; one past its end closes on
// the next tick.
void LocalAdService::setPlayOutByThemselves(bool on) { core_->settings.playOutByThemselves = on; }

} // namespace rr
