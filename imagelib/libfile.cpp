// File access of the library and its debug messages.
#include "imagelib/libfile.h"

#ifdef OBUTIL_HAVE_DOSFS
#include "platform/dosfs/dosfs.h"
#endif

namespace obutil {

// A null name gives an empty string, so callers needn't test for it first.
std::string resolveFileName(const char* name) {
    if (!name) return {};
#ifdef OBUTIL_HAVE_DOSFS
    return dosfs::hostPath(name);
#else
    return name;
#endif
}

LibFile::LibFile(const char* name, Mode mode) {
    if (!name || !*name) return;
    const std::string path = resolveFileName(name);
    // Create mode empties an existing file as soon as it is opened.
    file_ = std::fopen(path.c_str(), mode == Read ? "rb" : "wb");
}

LibFile::~LibFile() { close(); }

// A short count can mean end of file or a read error; 0 also covers a file that isn't open.
std::size_t LibFile::read(void* buffer, std::size_t count) {
    if (!file_ || count == 0) return 0;
    return std::fread(buffer, 1, count, file_);
}

// Moves relative to the current position, so a negative count goes back. Seeking past the end can
// succeed; only the next read then comes up short.
bool LibFile::skip(std::int64_t count) {
    if (!file_) return false;
    return fseeko(file_, static_cast<off_t>(count), SEEK_CUR) == 0;
}

bool LibFile::write(const void* data, std::size_t count) {
    if (!file_) return false;
    return count == 0 || std::fwrite(data, 1, count, file_) == count;
}

bool LibFile::close() {
    if (!file_) return true;
    // Closing flushes buffered data, so a failed write may only show here.
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

namespace {
std::string& lastMessage() {
    static std::string text;
    return text;
}
}  // namespace

void DebugMessage(const std::string& text) {
    lastMessage() = text;
    std::fprintf(stderr, "Debug Output: %s\n", text.c_str());
}

const std::string& lastDebugMessage() { return lastMessage(); }
void clearDebugMessage() { lastMessage().clear(); }

}  // namespace obutil
