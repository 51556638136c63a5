/*
 * Sorts cars into categories by number, builds their store keys and works out ownership and
 * affordability from the saved values.
 */
#include "game/shop/Catalogue.h"

#include "engine/store/KeyValueStore.h"
#include "game/names/Values.h"

namespace rr {

CarCategory carCategory(int car) {
    // Negative numbers also end up here, and numbers above 11 count as Special; callers check the
    // range first with isCarNumber.
    if (car <= kNormalLimitNumber) return CarCategory::Normal;
    if (car > kUniqueLimitNumber) return CarCategory::Special;
    return CarCategory::Unique;
}

std::string unlockKey(int car) { return numberedKey(Values::unlockCharacter, car); }
std::string videoCountKey(int specialIndex) { return numberedKey(Values::ADS_COUNT, specialIndex); }
std::string newCarBadgeKey(int specialIndex) { return numberedKey("VVIP_", specialIndex + 1); }

bool isCarOwned(const KeyValueStore& store, int car) {
    return car == 0 || store.getInt(unlockKey(car)) == kOwnedValue;
}

int cheapestAffordableCar(const KeyValueStore& store) {
    const int gems = store.getInt(Values::gem);
    int best = -1;
    for (int car = 1; car <= kUniqueLimitNumber; ++car) {
        const int price = kCarPrices[static_cast<std::size_t>(car)];
        if (isCarOwned(store, car) || gems < price) continue;
        // With cars 1 to 3 owned and 210 gems, car 4 (210) is found first, then car 5 (200)
        // replaces it.
        if (best < 0 || price < kCarPrices[static_cast<std::size_t>(best)]) best = car;
    }
    return best;
}

} // namespace rr
