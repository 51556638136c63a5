/*
 * Checks the exact text that a store dumps as JSON: keys in sorted order, integers bare, strings
 * quoted and escaped. Each test works on a new store in its own temporary directory.
 */
#include "engine/store/KeyValueStore.h"

#include "tests/store/StoreTestFiles.h"

namespace rr {
namespace {

class DumpJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        store = KeyValueStore::open(dir.path / "save.db", log);
    }
    // Members are destroyed in reverse order, so the store goes first, while its log and directory
    // still exist.
    test::TempDir dir;
    Log log;
    std::unique_ptr<KeyValueStore> store;
};

TEST_F(DumpJsonTest, SortedKeysWithIntsAndStrings) {
    EXPECT_EQ(store->dumpJson(), "{}");
    store->setString("Name", "abc");
    store->setInt("Gem", 70);
    store->setInt("D-1", -1);
    store->setString("Gem2", "");
    // Keys come out sorted and not in the order they were set, and "Gem" precedes the longer
    // "Gem2".
    EXPECT_EQ(store->dumpJson(), R"({"D-1":-1,"Gem":70,"Gem2":"","Name":"abc"})");
}

TEST_F(DumpJsonTest, StringsAreEscaped) {
    struct Case {
        std::string value;
        std::string json;
    };
    // Invalid UTF-8 gives one replacement character per byte: the three surrogate bytes become
    // three of them.
    const Case cases[] = {
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\path\\", R"("C:\\path\\")"},
        {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
        {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x7f/", "\"\x7f/\""},
        {"Zoë 日本 🚗", "\"Zoë 日本 🚗\""},
        {"bad \xff byte", R"("bad \ufffd byte")"},
        {"cut \xe6\x97", R"("cut \ufffd\ufffd")"},
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
    };
    for (const Case& c : cases) {
        store->deleteAll();
        store->setString("k", c.value);
        EXPECT_EQ(store->dumpJson(), "{\"k\":" + c.json + "}") << c.json;
    }
    store->deleteAll();
    // Keys are escaped like values.
    store->setInt("quote\"key", 1);
    EXPECT_EQ(store->dumpJson(), R"({"quote\"key":1})");
}

} // namespace
} // namespace rr
