#include "game/shop/SavedRanges.h"

#include <climits>

#include "engine/store/KeyValueStore.h"
#include "game/names/Values.h"
#include "game/shop/Catalogue.h"

namespace rr {

void setSavedValueRanges(KeyValueStore& store) {
    using R = KeyValueStore::OutOfRange;
    store.setReadRange(Values::stage, 0, INT_MAX, R::Absent);
    store.setReadRange(Values::characterIndex, 0, kShopCarCount - 1, R::Absent);
    store.setReadRange(Values::selectIndex, 0, kShopCarCount - 1, R::Absent);
    for (const auto key : {Values::gem, Values::USER_GET_GEMS, Values::achievementDied, Values::achievementGem})
        store.setReadRange(key, 0, INT_MAX, R::Clamp);
    for (int special = 0; special < 2; ++special)
        store.setReadRange(videoCountKey(special), 0, kVideosToUnlock[static_cast<std::size_t>(special)] - 1, R::Clamp);
}

} // namespace rr
