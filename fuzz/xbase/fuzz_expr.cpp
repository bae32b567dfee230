// Fuzz target: the first line is an expression compiled against a fixed field table; the rest is a record it is
// evaluated on, as a value and as an index key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xbase/engine.h"

namespace {

std::vector<xbase::Field> makeFields() {
    struct Def { const char* name; char type; int length, decimals; };
    const Def defs[] = {{"F3", 'C', 10, 0}, {"F5", 'N', 10, 2}, {"F9", 'D', 8, 0}, {"FL", 'L', 1, 0},
                        {"DBOWNFID", 'N', 8, 0}, {"DBOWNSCRN", 'N', 3, 0}, {"I", 'I', 4, 0}, {"B", 'B', 8, 0}};
    std::vector<xbase::Field> fields;
    std::uint32_t off = 0;
    for (const auto& d : defs) {
        xbase::Field f;
        f.name = d.name;
        f.type = d.type;
        f.length = static_cast<std::uint16_t>(d.length);
        f.decimals = static_cast<std::uint8_t>(d.decimals);
        f.offset = off;
        off += f.length;
        fields.push_back(f);
    }
    return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<xbase::Field> fields = makeFields();
    static const std::size_t recordLength = 1 + 10 + 10 + 8 + 1 + 8 + 3 + 4 + 8;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::size_t nl = in.find('\n');
    std::string_view text = in.substr(0, nl);
    std::string record(nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1));
    record.resize(recordLength, ' ');
    int err = 0;
    auto expr = xbase::Expr::compile(text, fields, err);
    if (!expr) return err >= 0;  // a failure must carry an error code
    xbase::Value v = expr->evaluate(record.data());
    std::string key = expr->key(record.data());
    if (static_cast<int>(key.size()) != expr->keyLength()) __builtin_trap();
    return v.type == 0;
}
