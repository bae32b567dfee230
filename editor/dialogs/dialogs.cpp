// Registration of the property dialogs under their form names, and the links the program fills.
#include "editor/dialogs/dialogs.h"

#include "editor/dialogs/buttonforms.h"
#include "editor/dialogs/frmGotoButton.h"
#include "editor/dialogs/objectdialogs.h"
#include "editor/editor_globals.h"

// Ties each dialog's form name to a function that opens it, so the rest of the program can ask for
// a dialog by name alone, and holds the one shared set of links that the dialogs call.
void RegisterEditorDialogs() {
    for (const ObjectFormRow& row : kObjectForms) {
        // The opener runs after the loop has ended, so it keeps the address of the table row.
        const ObjectFormRow* form = &row;
        RegisterObjectDialog(row.form, [form] { OpenObjectForm(*form); });
    }
    RegisterObjectDialog(kGotoButtonForm.form, [] {
        frmGotoButton form;
        form.build();
        form.run();
    });
    for (const ButtonFormEntry& entry : kButtonForms) {
        const ButtonFormEntry* form = &entry;
        RegisterObjectDialog(entry.row->form, [form] { form->open(*form->row); });
    }
}

EditorDialogLinks& editorDialogLinks() {
    // Created on the first call, so it exists whichever start-up code asks first.
    static EditorDialogLinks links;
    return links;
}
