/*
 * Parses JSON text into a tree and hands out small values that point into it, each with the place
 * and key path its messages show. The reader owns the tree and the error text, while a value holds
 * plain pointers to the reader and to one node, so take root() from the reader in its final place
 * and let no value outlive or span a move of it. A failed read passes from the value to the
 * reader, which keeps the first message. The typed reads ask the reader's ok() before looking at
 * their node, so after one failure they return false and leave their output untouched.
 */
#include "engine/content/ContentReader.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace rr {

using nlohmann::json;

namespace {

// Deeper lists and objects than any content file needs; the parser and the message printer recurse.
constexpr int kMaxNesting = 64;
// A value or key quoted in a message is cut to this many bytes.
constexpr std::size_t kMaxQuoted = 300;

/// True when lists and objects nest deeper than the limit, counted outside strings.
bool nestsTooDeep(std::string_view text) {
    // The 65th bracket open at once ends the scan, 64 still pass. Unbalanced brackets are not
    // judged here but left to the parser.
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // A backslash uses up the character after it, so the quote in "a\"[" does not end the
            // string and the bracket is not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::string quoted(std::string text) {
    if (text.size() <= kMaxQuoted) return text;
    // text[cut] is the first byte dropped. While it is a UTF-8 continuation byte the cut moves
    // back, so no character is split: one filling bytes 299 to 301 moves the cut to 299.
    std::size_t cut = kMaxQuoted;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    const std::size_t left = text.size() - cut;
    text.resize(cut);
    return text + "... (" + std::to_string(left) + " more bytes)";
}

} // namespace

ContentReader::ContentReader(std::string_view text, std::string source) : source_(std::move(source)) {
    // Made before anything can fail, so root() has a JSON null to point at even when the text is
    // refused.
    root_ = std::make_unique<json>();
    if (nestsTooDeep(text)) {
        fail("nests lists and objects more than " + std::to_string(kMaxNesting) + " deep");
        return;
    }
    // The last two arguments make parse throw on errors and skip comments. When it throws, the
    // assignment never happens and the tree stays null.
    try {
        *root_ = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::exception& e) {  // a syntax error, or a number too large to hold
        fail(std::string("not valid JSON (") + e.what() + ")");
    }
}

ContentReader ContentReader::fromFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::string text, error;
    if (!readRegularFile(file, maxBytes, text, error)) {
        // The error is stored directly because it already names the file; fail() would put the
        // name in front a second time.
        ContentReader unread;
        unread.root_ = std::make_unique<json>();
        unread.source_ = file.string();
        unread.error_ = error;
        return unread;
    }
    return ContentReader(text, file.string());
}

// Defined here, where json is a complete type: the header only declares it, and unique_ptr needs
// the full type to delete it.
ContentReader::~ContentReader() = default;
ContentReader::ContentReader(ContentReader&&) noexcept = default;

ContentValue ContentReader::root() const { return ContentValue(*this, root_.get(), {}, {}); }

// Values hold a const reader, hence the const method and the mutable error_. An empty error_ is
// also what ok() means.
bool ContentReader::fail(std::string_view what) const {
    if (error_.empty()) error_ = source_ + ": " + std::string(what);
    return false;
}

ContentValue::ContentValue(const ContentReader& reader, const json* value, std::string place, std::string key)
    : reader_(&reader), value_(value), place_(std::move(place)), key_(std::move(key)) {}

bool ContentValue::usable() const { return reader_->ok() && value_; }

// With source "a.json", place "group 3" and key "ads.banner", the problem "is missing" becomes:
// a.json: group 3: "ads.banner" is missing.
bool ContentValue::fail(std::string_view what) const {
    std::string message;
    if (!place_.empty()) message += place_ + ": ";
    if (!key_.empty()) message.append("\"").append(quoted(key_)).append("\" ");
    message += what;
    return reader_->fail(message);
}

// Printed on one line; the replace handler substitutes invalid UTF-8 where dump would otherwise
// throw.
std::string ContentValue::shown() const {
    return value_ ? quoted(value_->dump(-1, ' ', false, json::error_handler_t::replace)) : std::string("nothing");
}

std::string ContentValue::kind() const {
    if (!value_) return "nothing";
    if (value_->is_array()) return "list";
    if (value_->is_number()) return "number";
    return value_->type_name();
}

bool ContentValue::isObject() const { return value_ && value_->is_object(); }
bool ContentValue::isList() const { return value_ && value_->is_array(); }
bool ContentValue::isNumber() const { return value_ && value_->is_number(); }
bool ContentValue::isString() const { return value_ && value_->is_string(); }

// A null pointer means an absent key or item, which is told apart from a value of the wrong kind.
bool ContentValue::mustBe(const char* what) const {
    if (!value_) return fail("is missing");
    return fail(std::string("must be ") + what + ", found " + kind());
}

bool ContentValue::fields(std::initializer_list<Field> known, std::string_view unknownWhat, std::string_view expected) const {
    if (!reader_->ok()) return false;
    if (!isObject()) return expected.empty() ? mustBe("an object") : fail(expected);
    for (const Field& f : known) {
        const ContentValue v = member(f.key);
        // A present key, even one holding null, goes to its reader. An absent key fails only when
        // it has a missing text; fail() returns false, so its negation ends the read.
        if (v.value_ ? !f.read(v) : !f.missing.empty() && !fail(f.missing)) return false;
    }
    // Unknown keys are looked for after the known ones are read, so a misspelt required key is
    // reported as missing first.
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool knownKey = false;
        for (const Field& f : known) knownKey = knownKey || it.key() == f.key;
        if (!knownKey) return member(it.key()).fail("is not " + std::string(unknownWhat));
    }
    return true;
}

bool ContentValue::list(std::size_t& count, std::string_view expected) const {
    if (!reader_->ok()) return false;
    if (!isList()) return expected.empty() ? mustBe("a list") : fail(expected);
    count = value_->size();
    return true;
}

ContentValue ContentValue::item(std::size_t index, std::string place) const {
    const json* v = isList() && index < value_->size() ? &(*value_)[index] : nullptr;
    return ContentValue(*reader_, v, std::move(place), {});
}

ContentValue ContentValue::member(std::string_view key) const {
    const json* v = nullptr;
    if (isObject())
        if (auto it = value_->find(key); it != value_->end()) v = &*it;
    // The place stays and the path grows: member "banner" of the value at "ads" gets the key
    // "ads.banner".
    return ContentValue(*reader_, v, place_, key_.empty() ? std::string(key) : key_ + "." + std::string(key));
}

std::vector<std::string> ContentValue::keys() const {
    std::vector<std::string> out;
    if (isObject())
        for (auto it = value_->begin(); it != value_->end(); ++it) out.push_back(it.key());
    return out;
}

ContentValue ContentValue::at(std::string place) const { return ContentValue(*reader_, value_, std::move(place), {}); }

bool ContentValue::text(std::string& out) const {
    if (!reader_->ok()) return false;
    if (!isString()) return mustBe("a string");
    out = value_->get<std::string>();
    return true;
}

bool ContentValue::number(double& out) const {
    if (!reader_->ok()) return false;
    if (!isNumber()) return mustBe("a number");
    const double v = value_->get<double>();
    if (!std::isfinite(v)) return fail("must be a finite number, found " + shown());
    out = v;
    return true;
}

bool ContentValue::number(float& out) const {
    double v = 0;
    if (!number(v)) return false;
    // The bound lies a little under the largest float, about 3.4e38, so the cast cannot overflow.
    if (std::fabs(v) > 3.0e38) return fail("must be a finite number, found " + shown());
    out = static_cast<float>(v);
    return true;
}

bool ContentValue::integer(long long& out) const {
    if (!reader_->ok()) return false;
    // Numbers written with a fraction or exponent, such as 5.0, are stored as floating point and
    // refused.
    if (!value_ || !value_->is_number_integer()) return mustBe("a whole number");
    // Whole numbers above the signed range are held at its top: 18446744073709551615 reads as
    // 9223372036854775807.
    out = value_->is_number_unsigned() && value_->get<unsigned long long>() > 9223372036854775807ull
              ? 9223372036854775807ll
              : value_->get<long long>();
    return true;
}

} // namespace rr
