// A prompter that answers without a user: every message box gets its default button, every common
// dialog is cancelled unless an answers file gives it a file, and each question is appended as one line
// to a record file. A program run by an end-to-end test installs it so the test can read the exact texts.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/forms/msgbox.h"

namespace forms {

class RecordingPrompter : public Prompter {
public:
    // answersFile: one host path a line, taken in turn by the file dialogs (an empty line cancels one);
    // "" or a missing file: every dialog is cancelled.
    explicit RecordingPrompter(std::string recordFile, std::string answersFile = {});
    // Appends "MSGBOX|<flags>|<caption>|<prompt>" and answers with the default button.
    int messageBox(const std::string& prompt, const std::string& caption, int flags) override;
    // Appends "DIALOG|<action>|<title>" and cancels, or with an answer left appends
    // "DIALOG|<action>|<title>|<path>" and gives that file.
    int commonDialog(CommonDialogRequest& request) override;

private:
    void append(const std::string& line);
    std::string file_;
    std::deque<std::string> answers_;
};

// The recording prompter a program run by an end-to-end test is asked for, made and installed: with
// CORVANE_TEST_PROMPTER=<file> every message is recorded there and answered with its default and, when
// withDialogs, CORVANE_TEST_DIALOGS=<file> gives the files the file dialogs answer, a line each. Null,
// with nothing installed, when CORVANE_TEST_PROMPTER is not set.
std::unique_ptr<RecordingPrompter> InstallTestPrompter(bool withDialogs);

}  // namespace forms
