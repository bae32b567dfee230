// The prompter of the fuzz targets: every message box is answered with its default button and counted,
// every common dialog cancelled, and nothing is shown.
#pragma once

#include <string>

#include "platform/forms/msgbox.h"

namespace fuzzsupport {

class AnsweringPrompter : public forms::Prompter {
public:
    int messageBox(const std::string&, const std::string&, int flags) override {
        ++messages;
        return forms::defaultAnswer(flags);
    }
    int messages = 0;
};

}  // namespace fuzzsupport
