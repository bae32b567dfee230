// The table through which the image-file front (imagefile.cpp) reaches the ImageMagick-backed
// operations, which live in a module of their own that is loaded at the first image-file call.
// Private to the image-file library.
#pragma once

#include "platform/imagefile/imagefile.h"

namespace imagefile::detail {

// Raised whenever the table changes shape; the front refuses a module of another version.
constexpr int kOperationsVersion = 1;
// The module's file, looked for beside the module that holds the front, then by the loader's search.
constexpr const char* kModuleFile = "libcorvane_imagefile.so";
constexpr const char* kEntryName = "corvane_imagefile_operations";

struct Operations {
    int version;
    Handle (*open)(const std::string& path);
    Handle (*openMemory)(const std::vector<std::uint8_t>& bytes, const std::string& nameHint);
    bool (*information)(Handle h, Info& info);
    bool (*render)(Handle h, int width, int height, std::vector<std::uint8_t>& rgb);
    bool (*resize)(Handle h, int width, int height);
    bool (*reduceTo16Colours)(Handle h);
    bool (*widenTo8Bit)(Handle h);
    bool (*save)(Handle h, const std::string& path);
    bool (*release)(Handle h);
    int (*openCount)();
};

}  // namespace imagefile::detail

// The module's one export.
extern "C" const imagefile::detail::Operations* corvane_imagefile_operations();
