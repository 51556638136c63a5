/*
 * Picks a display name from a fixed table with a single random draw. The table's length and the
 * draw's upper bound are the same constant, so a drawn index lands inside the table. The names are
 * views of string literals, which last for the whole run, so callers may keep them without
 * copying.
 */
#include "game/scenery/RandomName.h"

#include <array>

#include "engine/base/Random.h"

namespace rr {

namespace {

// Nicknames and first names of 3 to 17 characters, some with spaces, digits or underscores.
constexpr std::array<std::string_view, RandomName::kNameCount> kNames = {
    "Zoomer",         "turbo_tina",    "MAX",          "pixel pete",    "Rook",
    "lucky 13",       "Spinout",       "wall_hugger",  "Kiko",          "nitro nate",
    "Jumpy",          "ACE",           "mango",        "castle crusher", "Blip",
    "skid_mark",      "Rocket Rae",    "toaster",      "GG EZ",         "vroom vroom",
    "Luna",           "tank 42",       "SlowPoke",     "drift king",    "Pebble",
    "no_brakes",      "Captain Honk",  "Milo",         "zigzag",        "gear_grinder",
    "Bean",           "cloud hopper",  "Nova",         "oops 404",      "Ramp Rat",
    "hotdog",         "BIG WHEEL",     "tiny tank",    "Ziggy",         "fast_and_loud",
    "Pumpkin",        "Bolt",          "crash test",   "Momo",          "jump_jump_jump",
    "Sparky",         "lava lamp",     "Yeti",         "brick 7",       "Gizmo",
    "wheelie_will",   "Pogo",          "sunny side",   "Dash",          "midnight 88",
    "Waffles",        "coin_muncher",  "Fuzzy",        "tower tamer",   "KAI",
    "rusty bucket",   "Noodle",        "flip_flop",    "Bubbles",       "gravity hater",
    "Otto",           "Spike 2000",    "pancake",      "moon_racer",    "Chip",
    "honk honk",      "Tofu",          "sideways sam", "Bruno",         "gem_hunter",
    "Penguin",        "lap 3",         "Coco",         "Mr Bounce",     "Ivy",
    "sir_jumps_a_lot", "Pickle",       "rampage 5",    "Nacho",         "zero_chill",
    "Ginger",         "the wall",      "Echo",         "quick_fox_7",   "Biscuit",
    "stair climber",  "Rex",           "hold my wheel", "Tango",        "dizzy_dino",
    "Sprout",         "no jump no win", "Olive",       "last try 9",    "Turbo Granny",
};

} // namespace

// Takes one draw from the caller's generator, so the same generator state gives the same name.
// Moving or inserting entries in the table changes which name a given draw returns, and a second
// draw here would shift whatever the caller draws next.
std::string_view RandomName::GetRandomName(Random& random) {
    return kNames[static_cast<std::size_t>(random.range(0, kNameCount))];
}

// The span looks straight into the static table, so it costs no copy and stays valid.
std::span<const std::string_view> RandomName::names() { return kNames; }

} // namespace rr
