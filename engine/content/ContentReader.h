#pragma once
// Reading an authored JSON file (content, configuration): typed values, unknown keys refused and
// every message naming the file and the place in it, "FILE: group 3, pattern 1: what" or
// "FILE: \"ads.banner\" what". The first problem is kept; every later read then fails too, so a
// file's reader can stop at the first false. Comments (// and /* */) are allowed. A file is read
// only when it is a regular file within a size limit (engine/base/RegularFile.h).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/RegularFile.h"

namespace rr {

class ContentReader;

/// One value of the file at a place: `place` as messages name it ("group 3, pattern 1"), `key` the
/// dotted path of object keys below that place ("ads.banner"), shown in quotes before the problem.
class ContentValue {
public:
    /// A key of an object; `read` is handed its value. A non-empty `missing` makes the key
    /// required: without it the object fails with "missing" ("has no \"pillar\" colour").
    struct Field {
        std::string_view key;
        std::function<bool(const ContentValue&)> read;
        std::string_view missing = {};
    };

    const std::string& place() const { return place_; }
    const std::string& key() const { return key_; }

    /// Records "FILE: PLACE: \"KEY\" what" (parts left out when empty); always false.
    bool fail(std::string_view what) const;
    /// The value as it stands in the file, safe to print ("[1, 2]", "\"x\"").
    std::string shown() const;
    /// The JSON kind for messages: "number", "string", "object", ...
    std::string kind() const;

    bool isObject() const;
    bool isList() const;
    bool isNumber() const;
    bool isString() const;

    /// An object whose every key is one of `fields` (else "\"KEY\" is not " + `unknownWhat`);
    /// each present key's value is read by its field, in the order of `fields`. `expected` is the
    /// message when the value is not an object ("must be an object, found list" without it).
    bool fields(std::initializer_list<Field> fields, std::string_view unknownWhat = "a key of this file",
                std::string_view expected = {}) const;
    /// A list's length; `expected` as for fields().
    bool list(std::size_t& count, std::string_view expected = {}) const;
    /// The list's item at index, named `place` in messages.
    ContentValue item(std::size_t index, std::string place) const;
    /// The object's value under key, at this place (its key path grows by key); absent keys give a
    /// value whose every read fails with "is missing".
    ContentValue member(std::string_view key) const;
    /// The object's keys in the file's order (none when it is not an object).
    std::vector<std::string> keys() const;
    /// The same value named anew: at `place`, with no key path.
    ContentValue at(std::string place) const;

    bool text(std::string& out) const;
    /// Any finite number.
    bool number(double& out) const;
    bool number(float& out) const;
    /// A whole number.
    bool integer(long long& out) const;

private:
    friend class ContentReader;
    ContentValue(const ContentReader& reader, const nlohmann::json* value, std::string place, std::string key);
    bool usable() const;
    bool mustBe(const char* what) const;

    const ContentReader* reader_;
    const nlohmann::json* value_;
    std::string place_;
    std::string key_;
};

class ContentReader {
public:
    /// Parses text, named `source` in every message.
    ContentReader(std::string_view text, std::string source);
    /// Reads and parses the file, named by its path; a file that is not a regular file of at most
    /// maxBytes is the reader's error.
    static ContentReader fromFile(const std::filesystem::path& file, std::size_t maxBytes = kContentFileLimit);
    ~ContentReader();
    ContentReader(ContentReader&&) noexcept;
    ContentReader& operator=(ContentReader&&) = delete;
    ContentReader(const ContentReader&) = delete;

    bool ok() const { return error_.empty(); }
    /// The first problem, or empty.
    const std::string& error() const { return error_; }
    const std::string& source() const { return source_; }
    /// The whole file's value (its reads all fail when the text did not parse).
    ContentValue root() const;
    /// Records "FILE: what" unless a problem is already kept; always false.
    bool fail(std::string_view what) const;

private:
    ContentReader() = default;
    friend class ContentValue;
    std::unique_ptr<nlohmann::json> root_;
    std::string source_;
    mutable std::string error_;
};

} // namespace rr
