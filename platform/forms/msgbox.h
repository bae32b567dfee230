// Message boxes and the prompter through which every message box and common dialog is shown.
// Tests install their own prompter to answer the questions and read the exact texts.
#pragma once

#include <string>

#include "platform/forms/commondialog.h"

namespace forms {

// Buttons, icons and default button, combined with |, and the answers, as the callers use them.
enum MsgBoxFlags : int {
    MB_OK = 0, MB_OKCANCEL = 1, MB_ABORTRETRYIGNORE = 2, MB_YESNOCANCEL = 3, MB_YESNO = 4, MB_RETRYCANCEL = 5,
    MB_ICONSTOP = 16, MB_ICONQUESTION = 32, MB_ICONEXCLAMATION = 48, MB_ICONINFORMATION = 64,
    MB_DEFBUTTON2 = 256, MB_DEFBUTTON3 = 512,
};
enum MsgBoxResult : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Shows a modal message box captioned with the application title (see setMessageCaption).
int MsgBox(const std::string& prompt, int flags = MB_OK);
// Same, with a caption of the caller's own.
int MsgBox(const std::string& prompt, int flags, const std::string& caption);

// The caption of MsgBox: the program's title, empty until start-up sets it.
void setMessageCaption(const std::string& caption);
const std::string& messageCaption();

// Everything that asks the user goes through one prompter; the default one shows Qt dialogs.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual int messageBox(const std::string& prompt, const std::string& caption, int flags) = 0;
    // Runs a common dialog on the request (fills in its answers): kDialogOk or kDialogCancel.
    // A prompter that does not answer dialogs cancels them.
    virtual int commonDialog(CommonDialogRequest& request) { return kDialogCancel; }
};

// The button a message box of these flags answers with when Enter is pressed (its default button).
int defaultAnswer(int flags);

// Installs p (nullptr: the default Qt prompter). Returns the previous one.
Prompter* setPrompter(Prompter* p);
Prompter& prompter();

}  // namespace forms
