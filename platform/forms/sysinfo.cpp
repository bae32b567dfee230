// System figures from /proc/meminfo and the process's descriptor table and limit.
#include "platform/forms/sysinfo.h"

#include <dirent.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace forms {
namespace {

// Takes a fresh snapshot of memory and descriptor use on each call and keeps no state between
// calls. A figure that cannot be read becomes -1 or 0 in the helpers, which systemResources and
// percent turn into plain values, so callers get no error.
long long meminfoKilobytes(const char* key) {
    long long value = -1;
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        // Also locates the colon that must follow, so a key does not match a longer name it merely
        // begins.
        const size_t n = std::strlen(key);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
                std::sscanf(line + n + 1, "%lld", &value);
                break;
            }
        std::fclose(f);
    }
    return value;
}

int openDescriptors() {
    int count = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        // Skips the "." and ".." entries; the rest are descriptor numbers.
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++count;
        closedir(d);
        --count;  // the listing's own descriptor
    }
    return count < 0 ? 0 : count;
}

int percent(long long part, long long whole) {
    if (whole <= 0) return 0;
    // Multiplying first keeps the fraction: 3 of 8 gives 300 / 8 = 37, where dividing first would
    // give 0.
    long long p = part * 100 / whole;
    return static_cast<int>(p < 0 ? 0 : p > 100 ? 100 : p);
}

}  // namespace

SystemResources systemResources() {
    SystemResources r;
    long long available = meminfoKilobytes("MemAvailable");
    // Older kernels do not report MemAvailable.
    if (available < 0) available = meminfoKilobytes("MemFree");
    const long long total = meminfoKilobytes("MemTotal");
    r.availableBytes = available > 0 ? available * 1024 : 0;
    r.freeMemoryPercent = percent(available, total);
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur > 0) {
        const long long limit = static_cast<long long>(lim.rlim_cur);
        // With a limit of 1024 and 24 open, 1000 * 100 / 1024 gives 97.
        r.freeHandlesPercent = percent(limit - openDescriptors(), limit);
    } else {
        r.freeHandlesPercent = 100;
    }
    return r;
}

}  // namespace forms
