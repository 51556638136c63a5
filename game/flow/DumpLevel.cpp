/*
 * Writes the level now standing as one JSON text, put together by hand in a single string. A bonus
 * stage lists the gems of its floors and a normal stage the obstacles of its tower floors, with
 * the same floor head and the same entry layout for both.
 */
#include "game/flow/DumpLevel.h"

#include "engine/base/DecimalText.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/flow/GameController.h"

namespace rr {

namespace {

void appendPlaced(std::string& out, const SceneObject* object, float posX) {
    out += "{\"posX\":";
    out += dumpNumber(posX);
    out += ",\"position\":[";
    // An object that no longer resolves is still listed, with a default position, so the entries
    // keep their count and order.
    Vec3 p = object ? object->transform().position() : Vec3{};
    out += dumpNumber(p.x) + "," + dumpNumber(p.y) + "," + dumpNumber(p.z);
    out += "]}";
}

void appendFloorHead(std::string& out, int number, int difficulty, int index) {
    // The floor's brace stays open here; the caller adds the list and closes both with "]}".
    out += "{\"number\":" + intText(number) + ",\"patternDifficulty\":" + intText(difficulty) +
           ",\"patternIndex\":" + intText(index);
}

} // namespace

std::string dumpNumber(float v) {
    std::string s = decimalText(v);
    // Whole numbers get a fraction, so "3" becomes "3.0", while texts with a point, an exponent,
    // NaN or Infinity stay as they are.
    if (s.find_first_of(".EN") == std::string::npos && s.find("Infinity") == std::string::npos) s += ".0";
    return s;
}

std::string dumpLevelJson(const GameController& game) {
    bool bonus = game.isBonusStage();
    std::string out = "{\"stage\":" + intText(game.game_stage) + ",\"bonus\":" + (bonus ? "true" : "false") + ",\"floors\":[";
    bool firstFloor = true;
    if (bonus) {
        for (const BonusFloor& f : game.bonusGems().floors()) {
            if (!firstFloor) out += ",";
            firstFloor = false;
            appendFloorHead(out, f.number, f.patternDifficulty, f.patternIndex);
            out += ",\"gems\":[";
            for (std::size_t i = 0; i < f.bonusGems.size(); ++i) {
                if (i) out += ",";
                appendPlaced(out, game.engine().resolve(f.bonusGems[i].obj), f.bonusGems[i].posX);
            }
            out += "]}";
        }
    } else {
        for (const Floor& f : game.tower().floors()) {
            if (!firstFloor) out += ",";
            firstFloor = false;
            appendFloorHead(out, f.number, f.patternDifficulty, f.patternIndex);
            out += ",\"obstacles\":[";
            for (std::size_t i = 0; i < f.Obstacles.size(); ++i) {
                if (i) out += ",";
                appendPlaced(out, game.engine().resolve(f.Obstacles[i].gameObject), f.Obstacles[i].posX);
            }
            out += "]}";
        }
    }
    // Closes the floors list and the outer object.
    out += "]}";
    return out;
}

} // namespace rr
