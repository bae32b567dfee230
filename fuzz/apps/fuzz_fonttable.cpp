// Fuzz target of the font conversion table reader: any bytes give entries whose DOS names are plain
// file names, counts that match the entries, and lookups of every entry that give a DOS font file name
// of at most 12 characters.
#include <cstddef>
#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <string>

#include "apps/fontmap.h"
#include "fuzz/support/answering_prompter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::AnsweringPrompter answers;  // the warnings of unknown faces
    forms::setPrompter(&answers);
    ParseFontTable(std::string(reinterpret_cast<const char*>(data), size));
    ResetFontState();
    if (gFontMapCount != static_cast<int>(FontMap.size()) || gFamilyMapCount != static_cast<int>(FamilyMap.size()))
        std::abort();
    auto plain = [](const std::string& name, std::size_t most) {
        if (name.empty() || name.size() > most) return false;
        for (unsigned char c : name)
            if (!std::isalnum(c) && c != '_' && c != '-') return false;
        return true;
    };
    for (const FontMapEntry& e : FontMap) {
        if (!plain(e.dosName, 8)) std::abort();
        if (MapWindowsFont({e.windowsName, e.size, e.style}).size() > 12) std::abort();
    }
    for (const FamilyMapEntry& e : FamilyMap) {
        if (!plain(e.prefix, 4)) std::abort();
        for (int points : {1, 12, 130, 131, 999, -5}) {
            const std::string file = MapWindowsFont({e.windowsName, points, 3});
            if (file.size() > 12 || file.substr(file.size() - 4) != ".FPK") std::abort();
        }
    }
    return 0;
}
