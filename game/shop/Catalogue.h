#pragma once
// The shop's twelve cars: normal cars 0 to 4, unique cars 5 to 9 (both bought with gems) and the
// special cars 10 and 11 (unlocked by rewarded videos). Ownership, the equipped car and the video
// counters live in the key-value store under the keys of game/names/Values.h.

#include <array>
#include <string>

namespace rr {

class KeyValueStore;

inline constexpr int kShopCarCount = 12;
/// Last normal car, last unique car, last special car.
inline constexpr int kNormalLimitNumber = 4;
inline constexpr int kUniqueLimitNumber = 9;
inline constexpr int kSpecialLimitNumber = 11;
/// "UNLOCK_C" + n holds this once car n is owned.
inline constexpr int kOwnedValue = 10;
/// Prices of the priced cars 0 to 9, in gems (car 5 is cheaper than car 4).
inline constexpr std::array<int, 10> kCarPrices = {0, 70, 150, 180, 210, 200, 450, 700, 850, 1000};
/// Rewarded videos that unlock special car 10 and car 11.
inline constexpr std::array<int, 2> kVideosToUnlock = {2, 3};

enum class CarCategory { Normal = 0, Unique = 1, Special = 2 };

CarCategory carCategory(int car);
/// True for 0 to 11.
inline bool isCarNumber(int car) { return car >= 0 && car < kShopCarCount; }
/// The car number, or 0 (the car everyone owns) when the stored number names no car.
inline int validCarOr0(int car) { return isCarNumber(car) ? car : 0; }

/// "UNLOCK_C" + n.
std::string unlockKey(int car);
/// "VC_" + 0 for car 10, "VC_" + 1 for car 11.
std::string videoCountKey(int specialIndex);
/// "VVIP_1" for car 10, "VVIP_2" for car 11.
std::string newCarBadgeKey(int specialIndex);
inline constexpr const char* kSpecialCategoryClickKey = "VVIP_CLICK";

/// Owned: car 0 always, any other car when its key holds the owned value.
bool isCarOwned(const KeyValueStore& store, int car);

/// The cheapest priced car (1 to 9) that is not owned and that the gem balance pays for; on a
/// tie the lower number. -1 when there is none.
int cheapestAffordableCar(const KeyValueStore& store);

} // namespace rr
