// File access of the library: names as callers pass them (DOS or host paths, resolved through
// the drive map when the program has one), read, seek and write with the counts done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace obutil {

std::string resolveFileName(const char* name);

class LibFile {
public:
    enum Mode { Read, Create };
    LibFile(const char* name, Mode mode);
    ~LibFile();
    LibFile(const LibFile&) = delete;
    LibFile& operator=(const LibFile&) = delete;
    bool isOpen() const { return file_ != nullptr; }
    std::size_t read(void* buffer, std::size_t count);  // bytes read
    bool skip(std::int64_t count);                       // advances the position (seek)
    bool write(const void* data, std::size_t count);     // true when all were written
    bool close();

private:
    std::FILE* file_ = nullptr;
};

// Shows a debug message of the library ("Debug Output"): written to the error stream and kept
// as the last message of the process.
void DebugMessage(const std::string& text);
const std::string& lastDebugMessage();
void clearDebugMessage();

}  // namespace obutil
