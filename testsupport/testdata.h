// The files other programs wrote (xBase tables, TGA images), kept outside the source tree: the folder the
// CORVANE_TESTDATA environment variable names, else ../shared/testdata beside the source tree. A case that
// needs them is skipped, saying where they were looked for, when they are not there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// The folder of the outside fixtures (it may not exist).
inline std::filesystem::path testdataDir() {
    if (const char* named = std::getenv("CORVANE_TESTDATA"); named && *named) return named;
    return std::filesystem::path(CORVANE_TESTDATA_DIR).lexically_normal();  // set by the build
}

// The fixtures' sub-folder sub ("xbase", "tga"), whether or not it is there.
inline std::filesystem::path testdataPath(const std::string& sub) { return testdataDir() / sub; }

// Empty when the sub-folder is there, else why the cases that need it are skipped.
inline std::string missingTestdata(const std::string& sub) {
    std::error_code ec;
    if (std::filesystem::is_directory(testdataPath(sub), ec)) return {};
    return "fixtures written by other programs not found: expected in " + testdataPath(sub).string() +
           " (set CORVANE_TESTDATA to the folder that holds " + sub + "/)";
}

}  // namespace testsupport

// Skips the running test when the fixtures' sub-folder sub is absent.
#define SKIP_WITHOUT_TESTDATA(sub)                                                                     \
    if (const std::string corvane_missing_ = ::testsupport::missingTestdata(sub); !corvane_missing_.empty()) \
    GTEST_SKIP() << corvane_missing_
