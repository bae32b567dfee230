// Figures of this machine that program information boxes show: available memory and the free share
// of the system's memory and of the process's handle limit.
#pragma once

namespace forms {

struct SystemResources {
    long long availableBytes = 0;  // memory available to programs without swapping
    int freeMemoryPercent = 0;     // available memory as a share of all memory
    int freeHandlesPercent = 0;    // file handles still open to the process, as a share of its limit
};
SystemResources systemResources();

}  // namespace forms
