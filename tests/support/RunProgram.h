#pragma once
// Running the real game binary (or any command line) through the shell from a test and reading
// what it printed, for tests that check the program's output and exit code.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace rr::test {

/// Where the program's error output goes.
enum class ErrorOutput {
    Dropped,  ///< thrown away
    Merged,   ///< read with its standard output
    Only,     ///< read instead of its standard output, which is thrown away
};

struct ProgramResult {
    int code = -1;    ///< the exit code; -1 when it could not start or did not exit by itself
    std::string out;  ///< what it printed, as chosen by ErrorOutput
};

/// A path in single quotes for the shell.
inline std::string shellQuoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

/// Runs a whole shell command line and reads its output to the end.
inline ProgramResult runCommand(const std::string& command, ErrorOutput err = ErrorOutput::Dropped) {
    const char* redirect = err == ErrorOutput::Dropped ? " 2>/dev/null" : err == ErrorOutput::Merged ? " 2>&1" : " 2>&1 >/dev/null";
    ProgramResult r;
    FILE* p = ::popen((command + redirect).c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

/// Runs `binary` with these arguments (already quoted for the shell where they need it).
inline ProgramResult runProgram(const std::filesystem::path& binary, const std::string& args,
                                ErrorOutput err = ErrorOutput::Dropped) {
    return runCommand(shellQuoted(binary) + " " + args, err);
}

} // namespace rr::test
