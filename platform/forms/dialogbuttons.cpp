// The dialogs' OK and Cancel buttons and their row.
#include "platform/forms/dialogbuttons.h"

#include <QBoxLayout>
#include <QPushButton>

namespace forms {

void MakeOkCancel(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel, bool cancelAutoDefault) {
    ok = new QPushButton("OK", dialog);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    cancel = new QPushButton("Cancel", dialog);
    cancel->setObjectName("cmdCancel");
    // A button in a QDialog is auto-default from the start and becomes the default while it has
    // the focus; turning that off leaves Enter with OK.
    if (!cancelAutoDefault) cancel->setAutoDefault(false);
}

// The row is created without a parent; the layout it is added to takes ownership.
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons, bool alignRight) {
    auto* row = new QHBoxLayout;
    if (alignRight) row->addStretch();
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

}  // namespace forms
