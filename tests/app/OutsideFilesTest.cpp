// The real rampart binary on files it does not own: bad content files stop it with status 1
// before any frame; special files (a FIFO, a device, a folder) in the data folder or on the
// command line never block or fill memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// The code stays -1 when the shell running the command did not exit normally, so it matches no
// status a test expects.
struct Result {
    int code = -1;
    std::string out, err;
};

// Gives each test its own data folder and its own copy of the content files, so a test can break
// them without touching the source tree. The members build on one another in declaration order:
// folder, then dir, then the two paths below it.
struct OutsideFiles : ::testing::Test {
    rr::test::TestFolder folder{"rampart-outside"};
    const fs::path& dir = folder.path();
    fs::path data = dir / "data";
    fs::path content = dir / "content";

    void SetUp() override {
        fs::create_directories(data);
        fs::create_directories(content);
        for (const char* name : {"obstacle_patterns.json", "bonus_patterns.json", "color_themes.json", "services.json"})
            fs::copy_file(fs::path(RAMPART_SOURCE_DIR) / "content" / name, content / name);
    }

    // A run that hangs is stopped after a minute and reported as status 124.
    Result rampart(const std::string& args) {
        // The two output streams go to separate files, because tests require an empty standard
        // output while the reason appears on the error output. Both files lie beside the data and
        // content folders, not in them.
        const std::string cmd = "RAMPART_CONTENT_DIR='" + content.string() + "' timeout -s KILL 60 " +
                                std::string(RAMPART_BINARY) + " --data-dir '" + data.string() + "' " + args + " >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        Result r;
        const int status = std::system(cmd.c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // When told to send KILL, timeout ends with 137 (128 + signal 9) instead of its usual 124,
        // so that value is mapped back.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 137) r.code = 124;
        r.out = rr::test::readWholeFile(dir / "out");
        r.err = rr::test::readWholeFile(dir / "err");
        return r;
    }
};

/// Puts a FIFO ("fifo"), a link to /dev/zero ("zero") or a folder ("folder") at the path.
bool makeSpecial(const fs::path& file, const std::string& make) {
    // Clears whatever holds the name, since mkfifo and the link both fail on an existing one. For
    // a link only the link goes, not the device behind it.
    fs::remove_all(file);
    if (make == "fifo") return ::mkfifo(file.c_str(), 0644) == 0;
    // The error code overloads do not throw, so a failure comes back as false and the caller's
    // ASSERT_TRUE reports it.
    std::error_code ec;
    if (make == "zero") fs::create_symlink("/dev/zero", file, ec);
    if (make == "folder") fs::create_directory(file, ec);
    return !ec;
}

// A pattern of this many points along the bottom of the side, for the huge-pattern case.
std::string hugeObstaclePatterns(int points) {
    std::string pattern = "{\"obstacles\": [";
    // The first coordinate runs from 0 to 18 and starts again: point 18 is [18, 0], point 19 is
    // [0, 0].
    for (int i = 0; i < points; ++i) pattern += (i ? ", [" : "[") + std::to_string(i % 19) + ", 0]";
    pattern += "]}";
    std::string text = "{\"groups\": [";
    // All 14 groups get the same pattern, so the group count is right and the pattern's size is
    // what gets refused, first at group 0.
    for (int g = 0; g < 14; ++g) text += (g ? ", " : "") + std::string("{\"patterns\": [") + pattern + "]}";
    return text + "]}";
}

// The text with `add` put in before the first `before`.
std::string withKey(std::string text, const std::string& before, const std::string& add) {
    // The text must contain `before`: otherwise find gives npos and insert throws, which fails the
    // test.
    return text.insert(text.find(before), add);
}

TEST_F(OutsideFiles, ARefusedContentFileExitsWithOneBeforeAnyFrame) {
    struct Case {
        const char* file;
        std::string text;
        const char* says;
    };
    // The last case reads the theme file here, while the table is built, so it starts from the
    // good copy even though the case before it overwrites that file.
    const Case cases[] = {
        {"obstacle_patterns.json", "{\"groups\": []}", "expected 14 groups (0 to 13), found 0"},
        {"obstacle_patterns.json", hugeObstaclePatterns(32000), "group 0, pattern 0: has 32000 obstacles, more than the 1000"},
        {"bonus_patterns.json", "not json", "not valid JSON"},
        {"color_themes.json", "{\"themes\": [{\"pillar\": \"red\"}]}", "theme 0: \"pillar\" must be a colour"},
        {"color_themes.json", withKey(rr::test::readWholeFile(content / "color_themes.json"), "\"stagesPerTheme\"", "\"colour\": 1, "),
         "\"colour\" is not a key of the theme file"},
    };
    // Kept aside before the first overwrite, to restore from after each case.
    const fs::path shipped = dir / "shipped";
    fs::copy(content, shipped);
    for (const Case& c : cases) {
        for (const char* args : {"--headless --frames 30", "--autoplay --stages 1", "--dump-level"}) {
            std::ofstream(content / c.file, std::ios::trunc) << c.text;
            const Result r = rampart(args);
            EXPECT_EQ(r.code, 1) << c.file << " " << args;
            EXPECT_EQ(r.out, "") << c.file << " " << args << ": no summary, no level, no frame";
            const std::string reason = "GAME: cannot build the tower: " + (content / c.file).string() + ": ";
            EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_NE(rr::test::readWholeFile(data / "log.txt").find(reason), std::string::npos) << "the log says it too";
        }
        // Without this, the next case could be refused for this file instead of its own.
        fs::copy_file(shipped / c.file, content / c.file, fs::copy_options::overwrite_existing);
    }
    // With every file restored the same folder runs, so the refusals above came from the bad text
    // and not from the setup.
    const Result good = rampart("--headless --frames 2");
    EXPECT_EQ(good.code, 0) << good.err;
}

TEST_F(OutsideFiles, AFifoDeviceOrFolderAmongTheContentFilesIsRefusedByName) {
    struct Case {
        const char* make;
        const char* says;
    };
    for (const Case& c : {Case{"fifo", ": is a FIFO, not a regular file"}, Case{"zero", ": is a character device, not a regular file"},
                          Case{"folder", ": is a folder, not a file"}}) {
        const fs::path file = content / "bonus_patterns.json";
        ASSERT_TRUE(makeSpecial(file, c.make));
        const Result r = rampart("--headless --frames 10");
        EXPECT_EQ(r.code, 1) << c.make << ": " << r.err;
        EXPECT_NE(r.err.find("GAME: cannot build the tower: " + file.string() + c.says), std::string::npos)
            << c.make << ": " << r.err;
        fs::remove_all(file);
    }
}

// Unlike a bad content file, a special file here does not stop the game: the run must still exit
// with 0 and print its summary for all 10 frames.
TEST_F(OutsideFiles, SpecialFilesInTheDataFolderAreLeftOutAndLogged) {
    struct Case {
        const char* file;
        const char* make;  // "fifo", "zero" (a link to /dev/zero) or "folder"
        const char* says;
    };
    // The same link to /dev/zero gets two different messages: services.json is reported as the
    // device behind the link, while the log and the analytics file are refused for being links at
    // all.
    const Case cases[] = {
        {"services.json", "fifo", "services.json: is a FIFO, not a regular file; using the game's own settings"},
        {"services.json", "zero", "services.json: is a character device, not a regular file; using the game's own settings"},
        {"services.json", "folder", "services.json: is a folder, not a file; using the game's own settings"},
        {"log.txt", "fifo", "log.txt: is a FIFO, not a regular file; logging to stderr only"},
        {"analytics.jsonl", "fifo", "analytics.jsonl: is a FIFO, not a regular file; events go to the log only"},
        {"analytics.jsonl", "zero", "analytics.jsonl: is a symbolic link, which is not followed"},
        {"log.txt", "zero", "log.txt: is a symbolic link, which is not followed; logging to stderr only"},
    };
    for (const Case& c : cases) {
        const fs::path file = data / c.file;
        ASSERT_TRUE(makeSpecial(file, c.make));
        const Result r = rampart("--headless --frames 10");
        EXPECT_EQ(r.code, 0) << c.file << " as " << c.make << ": " << r.err;
        EXPECT_EQ(r.out.rfind("{\"frames\":10,", 0), 0u) << c.file << " as " << c.make << ": " << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.file << " as " << c.make << ": " << r.err;
        // Leaves one special file per run, so each message belongs to its own case.
        fs::remove_all(file);
    }
}

TEST_F(OutsideFiles, AnInputScriptThatIsNotARegularFileOfAFewMegabytesExitsWithTwo) {
    const fs::path fifo = dir / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path large = dir / "large.txt";
    {
        // The inner block closes the stream, so the whole file is on disk before the game reads
        // it.
        std::ofstream out(large);
        const std::string comment = "# " + std::string(1022, 'x') + "\n";
        // Each line is 2 + 1022 + 1 = 1025 bytes, and 4097 of them make 4199425, just over the
        // 4194304 bytes of 4 MB.
        for (int i = 0; i < 4 * 1024 + 1; ++i) out << comment;
    }
    struct Case {
        std::string path;
        std::string says;
    };
    const Case cases[] = {
        {dir.string(), ": is a folder, not a file"},
        {"/dev/zero", ": is a character device, not a regular file"},
        {fifo.string(), ": is a FIFO, not a regular file"},
        {large.string(), ": is larger than the limit of 4 MB"},
        {(dir / "none.txt").string(), ": cannot be read (No such file or directory)"},
    };
    for (const Case& c : cases) {
        const Result r = rampart("--headless --frames 10 --input '" + c.path + "'");
        EXPECT_EQ(r.code, 2) << c.path;
        // Compared whole, not searched: the refusal must be the only thing on the error output.
        EXPECT_EQ(r.err, "rampart: --input " + c.path + c.says + "\n") << c.path;
    }
}

TEST_F(OutsideFiles, BinaryBytesInAScriptAreShownEscaped) {
    // The script holds a real escape byte, the start of a clear-screen sequence, and a byte 255
    // that is not valid UTF-8. The temporary stream closes at the end of the statement, before the
    // run.
    std::ofstream(dir / "bytes.txt") << "1 \x1b[2J\xff\n";
    const Result r = rampart("--headless --frames 10 --input '" + (dir / "bytes.txt").string() + "'");
    EXPECT_EQ(r.code, 2);
    // The doubled backslashes look for the printable characters \x1b and \xff, not for the bytes
    // themselves.
    EXPECT_NE(r.err.find("\\x1b[2J\\xff"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no raw escape byte reaches the terminal";
}

} // namespace
