// Arbitrary criteria on a character, a numeric and a date column: every condition made parses in the
// xBase engine, and for plain, "=" and contains criteria on the character column it selects only rows
// whose value says what the criterion says (no value can widen the filter).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "common/fileutil.h"
#include "folderdata/search.h"
#include "platform/xbase/kit.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

struct Fixture {
    Code4 code = 0;
    Data4 table = 0;
    Relate4 view = 0;
    Field4 name = 0, amount = 0, born = 0;
    Fixture() {
        code = d4init_v();
        const std::string path =
            (std::filesystem::temp_directory_path() / ("fuzz-criterion-" + std::to_string(::getpid()) + ".dbf")).string();
        const FieldDef fields[] = {{"F1", 'C', 12, 0}, {"F2", 'N', 10, 2}, {"F3", 'D', 8, 0}};
        table = d4create(code, path, fields);
        name = d4field(table, "F1");
        amount = d4field(table, "F2");
        born = d4field(table, "F3");
        const struct {
            const char* n;
            double a;
            const char* d;
        } rows[] = {{"Ann", 1, "19950102"}, {"O'Brien", -2.5, "19600704"}, {"  X' .OR.", 300, "        "},
                    {"say \"hi\"", 0, "20001231"}, {"", 12.25, "19991231"}, {"A'B\"C", 7, "19950315"}};
        for (const auto& r : rows) {
            d4append_blank(table);
            f4assign(name, r.n);
            f4assign_double(amount, r.a);
            f4assign(born, r.d);
        }
        d4flush(table);
        view = relate4init(table);
        std::filesystem::remove(path);
    }
};

std::string ltrimUpper(const std::string& s) {
    std::string u = UpperCase(s);
    const std::size_t first = u.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : u.substr(first);
}

// The value a character criterion compares with, as quoting leaves it.
std::string quotedValue(const std::string& v) {
    if (v.find('\'') == std::string::npos || v.find('"') == std::string::npos) return v;
    std::string out;
    for (char c : v)
        if (c != '\'') out += c;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture f;
    if (size == 0 || size > 64) return 0;
    const int which = data[0] % 3;
    std::string criterion(reinterpret_cast<const char*>(data + 1), size - 1);
    for (char& c : criterion)
        if (c == '\0' || c == '\n' || c == '\r') c = ' ';
    const Field4 column = which == 0 ? f.name : which == 1 ? f.amount : f.born;
    const std::string fieldName = which == 0 ? "F1" : which == 1 ? "F2" : "F3";
    const std::optional<std::string> condition = CriterionToFilter(criterion, fieldName, column);
    if (!condition || condition->empty()) return 0;
    Check(relate4query_set(f.view, *condition) >= 0);
    if (which != 0) return 0;
    const std::string c = UpperCase(TrimBlanks(criterion));
    const std::string cls = ClassifyCriterion(c);
    if (cls != "" && cls != "=" && cls != "..X") return 0;
    const std::string value = quotedValue(cls == "" ? c : cls == "=" ? c.substr(1) : c.substr(2));
    if (relate4top(f.view) == r4eof) return 0;
    do {
        const std::string cell = FieldText(f.name);
        if (cls == "..X") {
            Check(UpperCase(cell).find(value) != std::string::npos);
        } else {
            // EXACT off: the left text over the value's length.
            std::string left = ltrimUpper(cell) + std::string(value.size(), ' ');
            left.resize(value.size());
            Check(left == value);
        }
    } while (relate4skip(f.view, 1) == r4success);
    return 0;
}
