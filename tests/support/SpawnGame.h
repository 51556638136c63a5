#pragma once
// Starting the real game binary from a test or benchmark, without a shell in between, so the
// caller gets its process id (to time it, kill it or read its resource use).

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace rr::test {

/// Starts `binary` with these arguments. Its standard output goes to outFd (-1: thrown away), its
/// error output is thrown away. Returns the process id, or -1 when no process could be started.
inline pid_t spawnGame(const std::string& binary, const std::vector<std::string>& args, int outFd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(outFd >= 0 ? outFd : null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    std::string program = binary;
    argv.push_back(program.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

} // namespace rr::test
