/*
 * Draws pattern indices at random, repeating the draw while it matches the remembered group and
 * index.
 */
#include "game/level/PatternDraw.h"

#include "engine/base/Random.h"

namespace rr {

int drawPatternIndex(Random& random, int count, int group, int lastGroup, int lastIndex) {
    int k;
    do {
        // With 3 patterns and index 1 drawn last from the same group, another 1 is drawn again
        // while 0 or 2 is taken.
        k = random.range(0, count);
    } while (count > 1 && group == lastGroup && k == lastIndex);
    return k;
}

int drawAndRemember(Random& random, int count, int group, int& lastGroup, int& lastIndex) {
    int k = drawPatternIndex(random, count, group, lastGroup, lastIndex);
    lastGroup = group;
    lastIndex = k;
    return k;
}

} // namespace rr
