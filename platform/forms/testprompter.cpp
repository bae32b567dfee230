// The recording prompter: one line per question, appended and flushed at once so that a program
// that ends right after a message still leaves it in the file.
#include "platform/forms/testprompter.h"

#include <cstdio>

namespace forms {

void RecordingPrompter::append(const std::string& line) {
    if (std::FILE* f = std::fopen(file_.c_str(), "ab")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

int RecordingPrompter::messageBox(const std::string& prompt, const std::string& caption, int flags) {
    append("MSGBOX|" + std::to_string(flags) + "|" + caption + "|" + prompt);
    return defaultAnswer(flags);
}

int RecordingPrompter::commonDialog(CommonDialogRequest& request) {
    append("DIALOG|" + std::to_string(static_cast<int>(request.action)) + "|" + request.dialogTitle);
    return kDialogCancel;
}

}  // namespace forms
