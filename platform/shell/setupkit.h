// The setup helper calls of the installer: the allocation unit and the free space of the drive that
// holds the current directory.
#pragma once

#include <cstdint>
#include <string_view>

namespace shell {

// The file system's fundamental block size in bytes for the current directory; 0 when it cannot be told.
long AllocUnit();
// Free bytes available to the user on the file system of the current directory (0 when unknown).
std::int64_t DiskSpaceFree();

// The same for the file system that holds a path (a path text for platform/dosfs).
long allocationUnitOf(std::string_view path);
std::int64_t freeBytesOf(std::string_view path);

}  // namespace shell
