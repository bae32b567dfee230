// The recording prompter: one line per question, appended and flushed at once so that a program
// that ends right after a message still leaves it in the file.
#include "platform/forms/testprompter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace forms {

// Answers questions from a queue instead of a user and logs each one. The constructor loads all
// answers at once, commonDialog takes them from the front, and messageBox leaves the queue alone.
// InstallTestPrompter builds the object from environment variables and makes it the active
// prompter.
RecordingPrompter::RecordingPrompter(std::string recordFile, std::string answersFile) : file_(std::move(recordFile)) {
    if (answersFile.empty()) return;
    std::ifstream in(answersFile);
    for (std::string line; std::getline(in, line);) {
        // Accepts answer files with CRLF endings; a bare "\r" line thus counts as empty and
        // cancels.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        answers_.push_back(line);
    }
}

void RecordingPrompter::append(const std::string& line) {
    // Reopened for each entry, so closing it flushes the line; if it cannot be opened, the entry
    // is dropped and the answer still given.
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
    std::string line = "DIALOG|" + std::to_string(static_cast<int>(request.action)) + "|" + request.dialogTitle;
    if (answers_.empty() || answers_.front().empty()) {
        // The empty answer is used up, so the next dialog gets the following line.
        if (!answers_.empty()) answers_.pop_front();
        append(line);
        return kDialogCancel;
    }
    request.fileName = answers_.front();
    answers_.pop_front();
    const std::size_t slash = request.fileName.find_last_of('/');
    // "/tmp/a.txt" gives the title "a.txt"; a name without a slash is its own title.
    request.fileTitle = slash == std::string::npos ? request.fileName : request.fileName.substr(slash + 1);
    append(line + "|" + request.fileName);
    return kDialogOk;
}

std::unique_ptr<RecordingPrompter> InstallTestPrompter(bool withDialogs) {
    const char* file = std::getenv("CORVANE_TEST_PROMPTER");
    if (!file || !*file) return nullptr;
    const char* answers = withDialogs ? std::getenv("CORVANE_TEST_DIALOGS") : nullptr;
    auto recorder = std::make_unique<RecordingPrompter>(file, answers ? answers : "");
    // Only a raw pointer is installed; the caller owns the recorder and must keep it alive while
    // it is the active prompter.
    setPrompter(recorder.get());
    return recorder;
}

}  // namespace forms
