// A prompter that answers without a user: every message box gets its default button, every common
// dialog is cancelled, and each question is appended as one line to a record file. A program run
// by an end-to-end test installs it so the test can read the exact texts.
#pragma once

#include <string>

#include "platform/forms/msgbox.h"

namespace forms {

class RecordingPrompter : public Prompter {
public:
    explicit RecordingPrompter(std::string recordFile) : file_(std::move(recordFile)) {}
    // Appends "MSGBOX|<flags>|<caption>|<prompt>" and answers with the default button.
    int messageBox(const std::string& prompt, const std::string& caption, int flags) override;
    // Appends "DIALOG|<action>|<title>" and cancels.
    int commonDialog(CommonDialogRequest& request) override;

private:
    void append(const std::string& line);
    std::string file_;
};

}  // namespace forms
