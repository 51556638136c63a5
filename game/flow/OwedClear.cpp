/*
 * Keeps a clear's pending payout as two saved values, where the presence of either key, not its
 * value, marks the clear as unpaid.
 */
#include "game/flow/OwedClear.h"

#include "engine/store/KeyValueStore.h"
#include "game/names/Values.h"

namespace rr {

void recordOwedClear(KeyValueStore& store, int nextStage, int gems) {
    store.setInt(Values::OWED_STAGE, nextStage);
    store.setInt(Values::OWED_GEM, gems);
    store.save();
}

void changeOwedGems(KeyValueStore& store, int gems) {
    // Without an owed stage no gem value is written, since that key alone would count as an owed
    // clear.
    if (store.hasKey(Values::OWED_STAGE)) store.setInt(Values::OWED_GEM, gems);
    store.save();
}

void settleOwedClear(KeyValueStore& store, int reward) {
    store.addInt(Values::gem, reward);
    // Must read the owed stage before its key is removed below.
    if (store.hasKey(Values::OWED_STAGE)) store.setInt(Values::stage, store.getInt(Values::OWED_STAGE));
    store.remove(Values::OWED_STAGE);
    store.remove(Values::OWED_GEM);
    store.save();
}

bool hasOwedClear(const KeyValueStore& store) {
    return store.hasKey(Values::OWED_STAGE) || store.hasKey(Values::OWED_GEM);
}

} // namespace rr
