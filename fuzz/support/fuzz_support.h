// Helpers of the fuzz targets and their seed maker: a scratch folder of the process (removed at exit),
// file writing, and one input split into the files of a set at a separator line, and joined again.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fuzzsupport {

namespace fs = std::filesystem;

// The folder TMPDIR/corvane-fuzz-<name>-<pid>, made empty once per process and removed when it exits.
inline const fs::path& scratchFolder(const std::string& name) {
    // Never destroyed, so that the exit handler still finds it.
    static const fs::path* const folder = [&name] {
        auto* p = new fs::path(fs::temp_directory_path() /
                               ("corvane-fuzz-" + name + "-" + std::to_string(::getpid())));
        std::error_code ignored;
        fs::remove_all(*p, ignored);
        fs::create_directories(*p);
        std::atexit([] {
            std::error_code e;
            fs::remove_all(*folder, e);
        });
        return p;
    }();
    return *folder;
}

// The folder the process started in: targets whose code changes the current directory make it current
// again after each input, so that relative names of inputs given to the target still resolve.
inline const fs::path& startFolder() {
    static const fs::path folder = fs::current_path();
    return folder;
}

// Removes everything inside folder (the folder stays).
inline void emptyFolder(const fs::path& folder) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry.path(), ignored);
}

inline void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Ends the run as a finding when a property of the target does not hold.
inline void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property failed: %s\n", property);
    std::abort();
}

// The line between two files of one input.
inline constexpr std::string_view kPartSeparator = "\n#corvane-fuzz-part#\n";

// The first count parts of input (missing parts are empty; text after the last counted part belongs to it).
inline std::vector<std::string_view> splitParts(std::string_view input, std::size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const std::size_t at = input.find(kPartSeparator);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kPartSeparator.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

inline std::string joinParts(const std::vector<std::string>& parts) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) joined += kPartSeparator;
        joined += parts[i];
    }
    return joined;
}

}  // namespace fuzzsupport
