// The missing-table dialog of File > Open: restore the table from its backup, re-create it, or cancel.
#pragma once

#include <functional>
#include <string>

// Answers of the dialog.
enum FileMissingAnswer { kFileMissingCancel = 0, kFileMissingRestore = 1, kFileMissingRecreate = 2 };

// Shows frmFileMissing modally with the message; "Restore from Backup" only when restoreEnabled.
int ShowFileMissing(const std::string& message, bool restoreEnabled);

// Tests answer the dialog without showing it; nullptr restores the real dialog. Returns the previous one.
using FileMissingAsker = std::function<int(const std::string& message, bool restoreEnabled)>;
FileMissingAsker SetFileMissingAsker(FileMissingAsker asker);
