// Whole-stage figures: a group met again after the player's own miss is a second chance, listed
// apart, while a narrow window met fresh breaks the 6-frame limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/patterncheck/StageFigures.h"

namespace rr {
namespace {

GroupMeeting meeting(int floor, int window, bool again) {
    GroupMeeting m;
    m.floor = floor;
    m.group = 1;
    m.window = window;
    m.warning = 40;
    m.again = again;
    return m;
}

StageTry crashedOnFloor2(std::vector<GroupMeeting> meetings) {
    StageTry t;
    t.failedFloor = 2;
    t.groups.fill(1);
    t.meetings = std::move(meetings);
    return t;
}

bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST(StageFigures, SecondChancesAfterAMissAreNotHeldToTheWindowLimit) {
    StageFigures missed;
    // Floor 1 cleared with a 14-frame tap; floor 2's tap missed and what was left of that jump had no frame.
    missed.add(1, 4, crashedOnFloor2({meeting(1, 14, false), meeting(2, 9, false), meeting(2, 0, true)}));
    EXPECT_FALSE(mentions(missed.broken(), "windows under 6"));
    EXPECT_NE(missed.text().find("0 / 0 / 1 of 1"), std::string::npos) << missed.text();

    StageFigures narrow;
    narrow.add(1, 4, crashedOnFloor2({meeting(1, 14, false), meeting(2, 4, false)}));
    EXPECT_TRUE(mentions(narrow.broken(), "stage 1 at noise 4: 1 of 2 windows under 6 frames"));
}

TEST(StageFigures, TryLinesKeepWhetherAGroupWasMetAgain) {
    const StageTry t = crashedOnFloor2({meeting(1, 14, false), meeting(2, 0, true)});
    int stage = 0;
    double noise = 0;
    StageTry back;
    ASSERT_TRUE(readTry(writeTry(1, 4, t), stage, noise, back));
    ASSERT_EQ(back.meetings.size(), 2u);
    EXPECT_FALSE(back.meetings[0].again);
    EXPECT_TRUE(back.meetings[1].again);
    EXPECT_EQ(back.failedFloor, 2);
}

} // namespace
} // namespace rr
