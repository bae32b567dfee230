// Fuzzes the parsers of outside text in the media layer: the first byte chooses the parser, the rest is
// its input. Command strings must parse or refuse with a known error; a settings text that parses
// must hold values in range; an analog template (split at the first two NULs into template, start and
// stop address) must give the addresses back verbatim between blanks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/forms/msgbox.h"
#include "platform/mci/command.h"
#include "platform/mci/errors.h"
#include "platform/serial/serialport.h"
#include "present/show/media_actions.h"

namespace {

class Quiet : public forms::Prompter {
public:
    int messageBox(const std::string&, const std::string&, int flags) override { return forms::defaultAnswer(flags); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Quiet quiet;
    static forms::Prompter* installed = forms::setPrompter(&quiet);
    (void)installed;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0: {
            mci::ParsedCommand c;
            const int e = mci::parseCommand(text, c);
            if (e != 0 && mci::errorText(e).empty()) std::abort();
            if (e == 0 && c.target.empty()) std::abort();
            if (e == 0 && c.verb == mci::Verb::Step && c.by < 1) std::abort();
            break;
        }
        case 1: {
            serial::PortSettings s;
            if (serial::parseSettings(text, s) &&
                (s.baud <= 0 || s.dataBits < 5 || s.dataBits > 8 || s.stopBits < 1 || s.stopBits > 3))
                std::abort();
            break;
        }
        default: {
            const std::size_t a = text.find('\0');
            const std::size_t b = a == std::string::npos ? a : text.find('\0', a + 1);
            const std::string pattern = text.substr(0, a);
            const std::string start = a == std::string::npos ? "" : text.substr(a + 1, b == std::string::npos ? b : b - a - 1);
            const std::string stop = b == std::string::npos ? "" : text.substr(b + 1);
            bool ok = false;
            const std::string bytes = VideoCommandBytes(pattern, start, stop, &ok);
            if (ok && pattern.find("%s") != std::string::npos && bytes.find(" " + start + " ") == std::string::npos)
                std::abort();
            break;
        }
    }
    return 0;
}
