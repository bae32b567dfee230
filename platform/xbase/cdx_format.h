// The byte layout of FoxPro compound index files, apart from any table: reading a file image into tag images
// (header fields and entries in file order) and building a whole file image from tag images.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/engine.h"

namespace xbase::cdx {

struct TagImage {
    std::string name, expression, filter;
    int keyLength = 0;
    int options = 0;
    bool unique = false, descending = false;
    std::uint32_t root = 0;
    char fill = ' ';                  // the byte that trailing compression stands for (' ' character keys, 0 others)
    std::vector<KeyEntry> entries;    // in the order of the file's leaves
};

// Reads the tag directory at the start of the image and each tag's header (no entries yet).
int readDirectory(std::string_view image, std::vector<TagImage>& tags);
int readTagHeader(std::string_view image, std::uint32_t offset, TagImage& tag);
// Walks a tag's tree from its root, depth first; nodes outside the file, loops, bad counts give e4index.
int readTagEntries(std::string_view image, TagImage& tag, char fill);
// The whole file: directory header, then per tag its header and nodes, then the directory's nodes.
std::string buildImage(const std::vector<TagImage>& tags);

}  // namespace xbase::cdx
