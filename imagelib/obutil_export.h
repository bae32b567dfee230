// Export marker of libobutil.so: the library is built with hidden visibility, and only the
// functions marked OBUTIL_EXPORT (with C linkage, under their upper-case names) are visible.
#pragma once

#include <cstdint>

#define OBUTIL_EXPORT extern "C" __attribute__((visibility("default")))

// A device context handed to the library is a pointer to a gdi::DC of the calling process,
// passed as an opaque handle (0: none). The library never owns or deletes a caller's DC.
using OBHDC = void*;
