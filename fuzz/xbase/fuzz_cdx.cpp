// Fuzz target: a CDX image is read (directory, tag headers, every tag's tree), written back from what was read,
// and the rewritten image must read back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/xbase/cdx_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view img(reinterpret_cast<const char*>(data), size);
    std::vector<xbase::cdx::TagImage> tags;
    if (xbase::cdx::readDirectory(img, tags) != 0) return 0;
    std::vector<xbase::cdx::TagImage> good;
    for (auto& t : tags) {
        if (xbase::cdx::readTagEntries(img, t, ' ') != 0) continue;
        good.push_back(t);
    }
    if (good.empty()) return 0;
    std::string again = xbase::cdx::buildImage(good);
    std::vector<xbase::cdx::TagImage> back;
    if (xbase::cdx::readDirectory(again, back) != 0) std::abort();
    if (back.size() != good.size()) std::abort();
    for (auto& t : back) {
        if (xbase::cdx::readTagEntries(again, t, ' ') != 0) std::abort();
        bool matched = false;
        for (const auto& g : good)
            if (xbase::text::upper(g.name).substr(0, 10) == t.name && g.entries.size() == t.entries.size()) {
                matched = true;
                for (std::size_t i = 0; i < g.entries.size(); ++i)
                    if (g.entries[i].key != t.entries[i].key || g.entries[i].recno != t.entries[i].recno) matched = false;
                if (matched) break;
            }
        if (!matched) std::abort();
    }
    return 0;
}
