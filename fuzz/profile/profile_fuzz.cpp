// Fuzz target of the profile-file text model: any bytes parse; lookups of every section and key work;
// an added key reads back as written; adding a new section keeps every old byte as a prefix; deleting a
// key that was just written leaves it missing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/profile/inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    profile::IniText ini(bytes);
    for (const std::string& section : ini.sectionNames())
        for (const std::string& key : ini.keyNames(section)) (void)ini.value(section, key);

    // A section name that cannot occur in the text reads back exactly and leaves the old text in front.
    profile::IniText added(bytes);
    const std::string section = "FuzzSection" + std::to_string(size);
    if (!added.value(section, "K")) {
        added.setValue(section, "K", "value 1");
        if (added.bytes().compare(0, bytes.size(), bytes) != 0) std::abort();
        if (added.value(section, "k") != std::optional<std::string>("value 1")) std::abort();
    }

    // Writing an existing section's key, then deleting it.
    auto sections = ini.sectionNames();
    if (!sections.empty()) {
        const std::string& s = sections[size % sections.size()];
        if (s.find(']') == std::string::npos && s.find_first_of("\r\n") == std::string::npos) {
            profile::IniText edited(bytes);
            edited.setValue(s, "FuzzKey", "v");
            if (edited.value(s, "FUZZKEY") != std::optional<std::string>("v")) std::abort();
            edited.setValue(s, "FuzzKey", std::nullopt);
            if (edited.value(s, "FuzzKey")) std::abort();
        }
    }
    return 0;
}
