// Test helper: whether a shared library is loaded in the test's own process, for the cases that check
// when a module is brought in.
#pragma once

#include <link.h>

#include <string>

namespace testsupport {

// Whether a module whose file name contains the text is loaded in this process.
inline bool ModuleLoaded(const std::string& text) {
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
