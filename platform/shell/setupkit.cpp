// AllocUnit and DiskSpaceFree through statvfs on the host folder of a path.
#include "platform/shell/setupkit.h"

#include <sys/statvfs.h>

#include <string>

#include "platform/dosfs/dosfs.h"

namespace shell {

// A result of 0 means the query failed, for instance because the folder does not exist.
long allocationUnitOf(std::string_view path) {
    struct statvfs st {};
    if (::statvfs(dosfs::hostPath(path).c_str(), &st) != 0) return 0;
    // statvfs counts blocks in f_frsize units; f_bsize, the preferred transfer size, stands in
    // only where f_frsize is 0.
    return long(st.f_frsize ? st.f_frsize : st.f_bsize);
}

std::int64_t freeBytesOf(std::string_view path) {
    struct statvfs st {};
    if (::statvfs(dosfs::hostPath(path).c_str(), &st) != 0) return 0;
    const std::uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    // f_bavail leaves out blocks reserved for the superuser.
    return std::int64_t(std::uint64_t(st.f_bavail) * unit);
}

long AllocUnit() { return allocationUnitOf(dosfs::currentHostDirectory()); }
std::int64_t DiskSpaceFree() { return freeBytesOf(dosfs::currentHostDirectory()); }

}  // namespace shell
