#pragma once
// A cleared stage is the player's from the moment the car reaches the portal: its next stage and
// the run's gems are saved as owed at once, and the clear screen's payout settles them. A session
// that ends on the clear screen leaves the clear owed, and the next start pays it.

namespace rr {

class KeyValueStore;

/// Saves the clear as owed, in one save: the stage to play next and the gems the run collected.
void recordOwedClear(KeyValueStore& store, int nextStage, int gems);
/// Changes the owed gems (the clear screen's debug payout) and saves.
void changeOwedGems(KeyValueStore& store, int gems);
/// Pays the owed clear with `reward` gems, in one save with every change not yet saved (the
/// earned-gem count): the balance, the stage advance and the owed record gone. Without an owed
/// record only the gems are paid.
void settleOwedClear(KeyValueStore& store, int reward);
/// True when the save holds a clear that was not paid yet.
bool hasOwedClear(const KeyValueStore& store);

} // namespace rr
