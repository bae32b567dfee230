// Fuzz target of the installation description reader: any bytes as setupcr.ins read without a fault,
// and every File line it accepts lies on a described disk, in a section it read, and inside the
// destination, the system or the Windows directory (no drive, leading "\" or ".." below them).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/forms/msgbox.h"
#include "setup/setup.h"

namespace {

struct Silent : forms::Prompter {
    int messageBox(const std::string&, const std::string&, int) override { return forms::IDOK; }
};

bool leaves(const std::string& relative) {
    if (relative.find(':') != std::string::npos || (!relative.empty() && relative[0] == '\\')) return true;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find_first_of("\\/", start);
        if (end == std::string::npos) end = relative.size();
        std::string part = relative.substr(start, end - start);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        while (!part.empty() && part.front() == ' ') part.erase(0, 1);
        if (part == "..") return true;
        start = end + 1;
    }
    return false;
}

const std::string& descriptionPath() {
    static const std::string path = "/tmp/description-fuzz-" + std::to_string(::getpid()) + ".ins";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Silent silent;
    forms::setPrompter(&silent);
    gDestDir = "C:\\CORVANE\\";
    gSystemDir = "/tmp/fuzz-windows\\SYSTEM\\";
    gWindowsDir = "/tmp/fuzz-windows\\";
    gClusterSize = 512;
    {
        std::ofstream out(descriptionPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    if (!ReadInstallDescription(descriptionPath())) return 0;
    for (const FileEntry& f : gFiles) {
        bool disk = false;
        for (const DiskEntry& d : gDisks) disk = disk || d.number == f.disk;
        if (!disk || f.section < 0 || f.section >= int(gSections.size())) std::abort();
        if (f.destName.empty() || f.destName.find('\\') != std::string::npos) std::abort();
        if (leaves(f.sourceSubdir)) std::abort();
        if (f.destDir == gSystemDir || f.destDir == gWindowsDir) continue;
        if (f.destDir.rfind(gDestDir, 0) != 0 || leaves(f.destDir.substr(gDestDir.size()))) std::abort();
    }
    for (const SectionEntry& s : gSections)
        if (s.windowsBytes < 0 || s.destBytes < 0) std::abort();
    return 0;
}
