// Fuzz target: a DBF image is parsed, then every record is visited in record order and every field read as
// text and as a number, forwards and backwards.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/xbase/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int err = 0;
    auto table = xbase::Table::fromImage(std::string_view(reinterpret_cast<const char*>(data), size), err);
    if (!table) return 0;
    std::size_t sum = 0;
    long visited = 0;
    for (table->top(); !table->eof() && visited < 100000; table->skip(1), ++visited)
        for (const xbase::Field& f : table->fields()) {
            std::string_view raw = table->raw(f);
            sum += raw.size();
            if (f.type == 'N') sum += static_cast<std::size_t>(xbase::text::parseNumber(raw) != 0);
            if (f.type == 'D') sum += static_cast<std::size_t>(xbase::text::julianDay(raw));
        }
    table->bottom();
    table->skip(-2);
    table->go(table->recCount() / 2 + 1);
    return sum == 0xdeadbeef;
}
