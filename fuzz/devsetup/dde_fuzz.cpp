// Fuzz target of the program-group command parser: any text parses without a fault; every argument
// it gives comes back whole when quoted again; slugs hold only letters, digits and inner "-"; and the
// Exec value of the arguments holds no line break or unescaped "%".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/shell/progman.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto commands = shell::parseDdeCommands(text);
    if (!commands) return 0;
    for (const shell::DdeCommand& c : *commands) {
        std::string again = "[" + c.name;
        if (!c.args.empty()) {
            again += "(";
            for (std::size_t i = 0; i < c.args.size(); ++i) again += (i ? "," : "") + shell::quoteDdeArgument(c.args[i]);
            again += ")";
        }
        again += "]";
        const auto back = shell::parseDdeCommands(again);
        if (!back || back->size() != 1 || (*back)[0].args != c.args) std::abort();
        for (const std::string& a : c.args) {
            const std::string slug = shell::menuSlug(a);
            if (slug.empty() || slug.front() == '-' || slug.back() == '-') std::abort();
            for (char ch : slug)
                if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-')) std::abort();
        }
        const std::string exec = shell::desktopExecValue(c.args);
        if (exec.find_first_of("\r\n") != std::string::npos) std::abort();
        for (std::size_t i = 0; i < exec.size(); ++i)
            if (exec[i] == '%') {
                if (i + 1 >= exec.size() || exec[i + 1] != '%') std::abort();
                ++i;
            }
    }
    return 0;
}
