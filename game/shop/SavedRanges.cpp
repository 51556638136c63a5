/*
 * Sets the limits within which saved numbers are read, and recognises the store keys that hold
 * numbers. The key test tries the fixed names first, then the badge keys, then the prefixes that
 * are followed by a number.
 */
#include "game/shop/SavedRanges.h"

#include <array>
#include <climits>

#include "engine/store/KeyValueStore.h"
#include "game/names/Values.h"
#include "game/shop/Catalogue.h"

namespace rr {

void setSavedValueRanges(KeyValueStore& store) {
    using R = KeyValueStore::OutOfRange;
    // Stage and car numbers are not clamped: clamping would turn a stored car 40 into car 11, a
    // real but different car.
    store.setReadRange(Values::stage, 0, INT_MAX, R::Absent);
    store.setReadRange(Values::OWED_STAGE, 0, INT_MAX, R::Absent);
    store.setReadRange(Values::characterIndex, 0, kShopCarCount - 1, R::Absent);
    store.setReadRange(Values::selectIndex, 0, kShopCarCount - 1, R::Absent);
    for (const auto key : {Values::gem, Values::USER_GET_GEMS, Values::OWED_GEM, Values::achievementDied, Values::achievementGem})
        store.setReadRange(key, 0, INT_MAX, R::Clamp);
    // The upper limit is one below the videos needed: 0 to 1 for car 10, 0 to 2 for car 11.
    for (int special = 0; special < 2; ++special)
        store.setReadRange(videoCountKey(special), 0, kVideosToUnlock[static_cast<std::size_t>(special)] - 1, R::Clamp);
}

namespace {

// "UNLOCK_C" followed by a number of the catalogue, "VC_0" and the like: the prefix and decimal digits.
bool isPrefixAndNumber(std::string_view key, std::string_view prefix, bool minusAllowed) {
    // A key shorter than the prefix fails here, which keeps the next substr from starting past its
    // end.
    if (key.substr(0, prefix.size()) != prefix) return false;
    std::string_view digits = key.substr(prefix.size());
    // Drops a single minus, so "D-3" passes while "D-" and "D--3" do not.
    if (minusAllowed && !digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

bool isSavedNumberKey(std::string_view key) {
    static constexpr std::array<std::string_view, 13> kNumberKeys = {
        Values::stage, Values::gem, Values::USER_GET_GEMS, Values::characterIndex, Values::selectIndex,
        Values::sound, Values::notification, Values::day, Values::NOADS_REWARD, Values::achievementDied,
        Values::achievementGem, kSpecialCategoryClickKey, "isSocialLoggedIn"};
    for (std::string_view k : kNumberKeys)
        if (key == k) return true;
    for (int special = 0; special < 2; ++special)
        if (key == newCarBadgeKey(special)) return true;
    // Only the form is tested, not the range: "UNLOCK_C99" passes although there is no car 99.
    return isPrefixAndNumber(key, Values::unlockCharacter, false) || isPrefixAndNumber(key, Values::ADS_COUNT, false) ||
           isPrefixAndNumber(key, "D", true);
}

} // namespace rr
