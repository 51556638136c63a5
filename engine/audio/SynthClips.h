#pragma once
// The builders behind Synth.h: each mixes one sound into a silent buffer of the clip's length.

#include <vector>

namespace rr::synth {

void buildPop(std::vector<float>& out, int rate);
void buildJump(std::vector<float>& out, int rate);
void buildFail(std::vector<float>& out, int rate);
void buildCrash(std::vector<float>& out, int rate);
void buildSuccess(std::vector<float>& out, int rate);
void buildStart(std::vector<float>& out, int rate);
void buildGem(std::vector<float>& out, int rate);
void buildTick(std::vector<float>& out, int rate);
void buildBoost(std::vector<float>& out, int rate);
void buildSlow(std::vector<float>& out, int rate);
void buildClick(std::vector<float>& out, int rate);
void buildPurchase(std::vector<float>& out, int rate);
void buildEquip(std::vector<float>& out, int rate);
void buildPraise(std::vector<float>& out, int rate);
/// The music loop: 4 bars of 4/4 at 120 beats per minute, 8 seconds.
void buildMusic(std::vector<float>& out, int rate);

} // namespace rr::synth
