// Temporary file names drawn at random in the program directory.
#include "editor/images/tempfiles.h"

#include <random>

#include "common/fileutil.h"
#include "core/base/globals.h"

// Draws from a generator seeded once and shared by later calls, and adds a backslash when a
// non-empty folder lacks a closing separator, so an empty folder gives a bare name such as
// t4711.TGA.
std::string NewTempFileNameIn(const std::string& dir, const std::string& ext) {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> number(1, 999999);
    std::string folder = dir;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    for (;;) {
        const std::string name = folder + "t" + std::to_string(number(random)) + ext;
        if (!FileExists(name)) return name;
    }
}

std::string NewTempFileName(const std::string& ext) { return NewTempFileNameIn(gProgramDir, ext); }
