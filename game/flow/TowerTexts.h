#pragma once
// The name labels on a tower wall.

namespace rr {

class Engine;
class ObjectPools;

/// Puts up one to three random names, taken from the text pool, on the wall of side `side` of tower
/// piece `piece`: each where it was drawn if no other label of the wall is there, else at its other
/// height, else at the nearest free place along the wall; a label with no room left stays hidden.
/// The draws are the same whether or not a label finds room.
void placeTowerTexts(Engine& engine, ObjectPools& pools, int side, int piece);

} // namespace rr
