// Test support for the shell services: a temporary folder per test, whole-file reads and writes, and
// running a peer program with its standard output captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/command_output.h"
#include "testsupport/file_bytes.h"

namespace shell_test {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("shell-test-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

inline std::string readBytes(const fs::path& p) { return testsupport::FileBytes(p); }

inline void writeBytes(const fs::path& p, const std::string& data) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
}

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a command line through /bin/sh; its standard output, and its exit status in status.
inline std::string run(const std::string& command, int& status) { return testsupport::CommandOutput(command, &status); }

inline bool haveProgram(const std::string& name) {
    int status = 0;
    run("command -v " + name + " >/dev/null 2>&1", status);
    return status == 0;
}

}  // namespace shell_test
