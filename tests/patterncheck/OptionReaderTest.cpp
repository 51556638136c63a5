// The option reader patterncheck and stagecheck share: good values come through, and every bad word
// is named in one message instead of being read as a number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/patterncheck/OptionReader.h"

namespace rr {
namespace {

// The defaults show what an option left out or refused leaves behind; worker -1 lies outside the J
// values accepted by the tests below.
struct Read {
    std::vector<int> stages;
    int jobs = 1, worker = -1;
    std::string report, error;
};

// The words are taken by value because argv needs writable characters, and they live until the
// reader is done with them.
Read readLine(std::vector<std::string> words) {
    words.insert(words.begin(), "checker");
    std::vector<char*> argv;
    // Pointers are collected after the program name went in at the front, since that insertion
    // moves the strings and would leave earlier pointers dangling.
    for (std::string& w : words) argv.push_back(w.data());
    OptionReader r(static_cast<int>(argv.size()), argv.data());
    Read out;
    // The loop does not look at error() itself. It leaves it to the reader that the first
    // complaint is the one still standing at the end, which the mixed cases below check.
    while (r.next()) {
        if (r.option() == "--stages") out.stages = r.numbers(1, "stage numbers from 1");
        else if (r.option() == "--jobs") out.jobs = r.number(1, 4, "a number from 1 to 4");
        else if (r.option() == "--worker") r.worker(out.worker, out.jobs);
        else if (r.option() == "--report") out.report = r.text("a file");
        else r.fail("unknown option \"" + r.option() + "\"");
    }
    out.error = r.error();
    return out;
}

TEST(OptionReader, ReadsGoodValues) {
    const Read r = readLine({"--stages", "1,11,211", "--jobs", "4", "--report", "page.md"});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.stages, (std::vector<int>{1, 11, 211}));
    EXPECT_EQ(r.jobs, 4);
    EXPECT_EQ(r.report, "page.md");
    // One word fills two fields: "2/3" sets worker to 2 and jobs to 3.
    const Read w = readLine({"--worker", "2/3"});
    EXPECT_EQ(w.error, "");
    EXPECT_EQ(w.worker, 2);
    EXPECT_EQ(w.jobs, 3);
}

// The bounds are tested from just outside: 0 for stages, 5 for jobs, and J equal to N for the
// worker, where 2/3 is accepted but 3/3 is not. The eleven-digit number does not fit a 32-bit int
// and must be refused, not wrapped into range. The last two cases each hold two bad words and
// expect the earlier one to be named.
TEST(OptionReader, NamesTheFirstBadWord) {
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--stages", "1,,3"}, "--stages needs stage numbers from 1, got \"1,,3\""},
        {{"--stages", "0,2"}, "--stages needs stage numbers from 1, got \"0,2\""},
        {{"--stages", ""}, "--stages needs stage numbers from 1, got \"\""},
        {{"--stages", "-1"}, "--stages needs stage numbers from 1, got \"-1\""},
        {{"--jobs", "5"}, "--jobs needs a number from 1 to 4, got \"5\""},
        {{"--jobs", "2x"}, "--jobs needs a number from 1 to 4, got \"2x\""},
        {{"--jobs", "99999999999"}, "--jobs needs a number from 1 to 4, got \"99999999999\""},
        {{"--jobs"}, "--jobs needs a value"},
        {{"--report", ""}, "--report needs a file"},
        {{"--worker", "3/3"}, "--worker needs J/N"},
        {{"--worker", "1"}, "--worker needs J/N"},
        {{"--bogus", "--jobs", "9"}, "unknown option \"--bogus\""},
        {{"--jobs", "9", "--bogus"}, "--jobs needs a number from 1 to 4, got \"9\""},
    };
    for (const auto& c : cases) EXPECT_EQ(readLine(c.words).error, c.error) << c.words.front();
}

} // namespace
} // namespace rr
