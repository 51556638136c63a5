#pragma once
// The command line of patterncheck and stagecheck, read one option at a time: whole numbers, lists of
// them, a worker's place among the processes, and the message for the first bad word.

#include <string>
#include <vector>

namespace rr {

/// True when `s` is a whole number of at most six digits; `out` gets its value.
bool wholeNumber(const std::string& s, int& out);

class OptionReader {
public:
    OptionReader(int argc, char** argv) : argc_(argc), argv_(argv) {}

    /// Moves to the next option; false at the end or once a message is set.
    bool next();
    /// The option being read ("--jobs").
    const std::string& option() const { return option_; }

    /// The option's value (the word after it); "" with a message when there is none.
    std::string value();
    /// A value that must not be empty, such as a file name.
    std::string text(const char* what);
    /// A whole number from `low` to `high`, else the message "OPTION needs WHAT, got ...".
    int number(int low, int high, const char* what);
    /// Comma-separated whole numbers, each at least `low`.
    std::vector<int> numbers(int low, const char* what);
    /// "J/N": this process is worker J of N processes (started by --jobs).
    void worker(int& worker, int& jobs);

    /// Sets the message unless one is set already.
    void fail(const std::string& message);
    const std::string& error() const { return error_; }

private:
    int argc_;
    char** argv_;
    int at_ = 0;
    std::string option_, error_;
};

} // namespace rr
