// Which shared objects this test process has loaded, for tests that check a module comes in only at its
// first use.
#pragma once

#include <link.h>

#include <string>

namespace testsupport {

// Whether a shared object whose file name contains the text is loaded in this process.
inline bool moduleLoaded(const std::string& text) {
    struct Search {
        const std::string* text;
        bool found;
    } search{&text, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::string(info->dlpi_name).find(*s->text) != std::string::npos) s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

}  // namespace testsupport
