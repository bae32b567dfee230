// The delete-image dialog of File > Delete: Yes, Yes to All or No for one image file.
#pragma once

#include <functional>
#include <string>

// Answers as the dialog's gDialogResult: -1 Yes, 1 Yes to All, 0 No.
enum DelImageAnswer { kDelImageNo = 0, kDelImageYes = -1, kDelImageYesToAll = 1 };

// Shows frmDelImageFile modally with its label set to "Delete Image File: " + file.
int ShowDelImageFile(const std::string& file);

using DelImageAsker = std::function<int(const std::string& labelText)>;
DelImageAsker SetDelImageAsker(DelImageAsker asker);
