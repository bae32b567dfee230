// Fuzz target of the SZDD expander: any bytes expand without a fault to nothing or to exactly the
// header's length; and the bytes themselves, compressed, expand back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/shell/szdd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (const auto out = shell::expandSzdd(bytes)) {
        if (out->size() != *shell::szddExpandedSize(bytes)) std::abort();
    }
    if (shell::expandSzdd(shell::compressSzdd(bytes, 'x')) != bytes) std::abort();
    return 0;
}
