// The OK and Cancel buttons that the dialogs of the run time share, and the row they stand in.
#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace forms {

// OK and Cancel as children of dialog, named cmdOK and cmdCancel, OK the default button. While Cancel
// has the focus Enter still presses OK, unless cancelAutoDefault (then Enter presses Cancel there).
void MakeOkCancel(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel, bool cancelAutoDefault = false);

// A row of the buttons side by side, at its right end when alignRight, for a dialog's layout to take.
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons, bool alignRight = true);

}  // namespace forms
