// Test helper: the standard output of a shell command line, as the outside tools and peers the tests
// compare against print it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

// The standard output of command, run by /bin/sh; its wait status in *status when asked (-1 when it
// could not be started).
inline std::string CommandOutput(const std::string& command, int* status = nullptr) {
    std::string out;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        if (status) *status = -1;
        return out;
    }
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    const int ended = ::pclose(p);
    if (status) *status = ended;
    return out;
}

// The standard output of a tool that has to succeed, its standard error dropped. A tool that cannot be
// started or fails fails the test that asked, and the answer is then empty.
inline std::string ToolOutput(const std::string& command) {
    int status = 0;
    std::string out = CommandOutput(command + " 2>/dev/null", &status);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "failed (status " << status << "): " << command;
        return {};
    }
    return out;
}

}  // namespace testsupport
