// The in-place data-field editor: the hidden text box txtDataField of the current canvas laid over a
// data field's value, opened on one field at a time and written back into the folder it was opened on
// when it closes; moving between the matching fields of a screen.
#pragma once

#include "platform/xbase/kit.h"

namespace forms {
class Canvas;
}

// Folder column "F" + dbObjNum of the current object; 0 when missing.
Field4 GetDataFieldHandle();
// Opens the editor on the current object (a data field, list entry gHitObjectIndex).
void ShowDataFieldEditor();
// Closes the editor, writing a changed value back; nothing when it is not open.
void SaveDataFieldEdit();
// The next (forward) or previous data field of the screen list whose column matches, wrapping once;
// 0 when none.
int FindNextDataField(int start, bool forward);
void MoveDataFieldEdit(bool forward);
void BeginDataFieldEdit();
void ReshowDataFieldEditor();
void ResyncDataFieldEdit();
// The canvas changed from formLeft to formEntered (gCanvas): an open editor moves with it.
void RefreshDataFieldEditor(forms::Canvas* formLeft, forms::Canvas* formEntered);
// The same from the canvas the editor was last opened on to the current one (gCanvas).
void RefreshDataFieldEditor();
// The editor is open.
bool DataFieldEditorOpen();
