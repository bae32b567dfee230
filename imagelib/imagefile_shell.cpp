// The library shell: the load entry that records the library's instance handle, and the exit
// procedure. The shared state is attached at the first call of any function, not at load.
#include "imagelib/imagefile_exports.h"

extern "C" const char __ehdr_start;  // start of this module's image, provided by the linker

namespace obutil {

namespace {
const void* gInstance = nullptr;

// Load entry: runs when the library is loaded into a process.
__attribute__((constructor)) void LibMain() { gInstance = &__ehdr_start; }
}  // namespace

const void* LibraryInstance() { return gInstance; }

}  // namespace obutil

OBUTIL_EXPORT std::int16_t WEP(std::int16_t) { return 1; }
