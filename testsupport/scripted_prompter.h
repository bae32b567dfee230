// A prompter for tests: answers each message box from a queue (else with OK), each common dialog through
// dialogAnswer (else cancelled), and keeps every question with its caption and flags; installed while it lives.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/msgbox.h"

struct Question {
    std::string prompt, caption;
    int flags = 0;
};

class ScriptedPrompter : public forms::Prompter {
public:
    ScriptedPrompter() { previous_ = forms::setPrompter(this); }
    ~ScriptedPrompter() override { forms::setPrompter(previous_); }
    int messageBox(const std::string& prompt, const std::string& caption, int flags) override {
        asked.push_back({prompt, caption, flags});
        if (answers.empty()) return forms::IDOK;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    // Common dialogs: the request is kept and answered by dialogAnswer (none: cancelled).
    int commonDialog(forms::CommonDialogRequest& request) override {
        dialogs.push_back(request);
        if (!dialogAnswer) return forms::kDialogCancel;
        return dialogAnswer(request);
    }
    std::deque<int> answers;
    std::vector<forms::CommonDialogRequest> dialogs;
    std::function<int(forms::CommonDialogRequest&)> dialogAnswer;
    std::vector<Question> asked;

private:
    forms::Prompter* previous_ = nullptr;
};
