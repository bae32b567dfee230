// CanvasKeyDown by the state of the program (an action running, an image field being picked, idle),
// the data-entry and arrow keys, the hot keys of Try It mode, F8 and the diagnostic keys.
#include "editor/canvaskeys.h"

#include <QLabel>
#include <cctype>
#include <string>

#include "common/fileutil.h"
#include "core/base/frmMessage.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "core/statusline.h"
#include "editor/editor_links.h"
#include "editor/objectkinds.h"
#include "editor/objects.h"
#include "editor/toolbox.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/sysinfo.h"
#include "present/objectload.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "core/tools.h"

const char* const kDiagnosticImage = "\\img\\dm1_0019.tga";

namespace {

constexpr int kShiftCtrlAlt = forms::kShiftMask | forms::kCtrlMask | forms::kAltMask;

std::string numberText(long long n) { return (n < 0 ? "" : " ") + std::to_string(n); }

// Data entry on: the keys that move the editor between data fields. True when the key was one of them.
bool dataEntryKey(int keyCode, int shift) {
    bool forward;
    if (keyCode == kKeyUp || (keyCode == kKeyTab && (shift & kShiftCtrlAlt)))
        forward = false;
    else if (keyCode == kKeyDown || keyCode == kKeyTab)
        forward = true;
    else
        return false;
    if ((gDataButtonEntry == 0 || gDataButtonEntry == 2) && editorLinks().moveDataFieldEdit)
        editorLinks().moveDataFieldEdit(forward);
    gDataButtonEntry = 0;
    return true;
}

// Data entry off: the arrows step screens and folders (the move itself follows on the arrow timer).
bool arrowKey(int keyCode) {
    switch (keyCode) {
    case kKeyUp: StepScreenOrFolder(0); return true;
    case kKeyDown: StepScreenOrFolder(1); return true;
    case kKeyLeft: StepScreenOrFolder(2); return true;
    case kKeyRight: StepScreenOrFolder(3); return true;
    default: return false;
    }
}

// Try It: the first clickable button whose name begins with the key's character runs.
void hotKey(int keyCode) {
    if (!gSTU.table) return;
    const std::vector<ScreenObject> order = gScreenObjects;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ScreenObject& e = order[i];
        if (!IsButtonKind(e.kind)) continue;
        const unsigned char first = e.name.empty() ? ' ' : static_cast<unsigned char>(e.name[0]);
        if (std::toupper(first) != keyCode) continue;
        if (d4go(gSTU.table, e.recno) != r4success) continue;
        LoadObjectRecord();
        if (gSTU.object.clickOK == 0) continue;
        gHitObjectIndex = static_cast<int>(i) + 1;
        ExecuteButton();
        return;
    }
}

void showObjectList() {
    if (!gSTU.table) return;
    const std::vector<ScreenObject> order = gScreenObjects;
    for (const ScreenObject& e : order) {
        if (d4go(gSTU.table, e.recno) != r4success) continue;
        LoadObjectRecord();
        const ObjectRecord& o = gSTU.object;
        std::string name = o.objName;
        name.resize(20, ' ');
        forms::MsgBox(numberText(o.x1) + numberText(o.y1) + numberText(o.x2) + numberText(o.y2) + " " + name + " " +
                      ObjectKindName(o.objType) + numberText(o.objType));
    }
}

void diagnosticKey(int keyCode) {
    switch (keyCode) {
    case kKeyF11: {
        // The four compactions of the old heap, each answering with what is free to allocate.
        std::string text;
        for (int i = 0; i < 4; ++i) text += numberText(forms::systemResources().availableBytes);
        forms::MsgBox(text);
        break;
    }
    case kKeyF6:
        if (QLabel* label = ToolboxOf(gCanvas).lblXY)
            label->setVisible(label->isHidden());
        break;
    case kKeyF7: {
        std::int16_t info[3] = {0, 0, 0};
        obutil::IMGINFO(dosfs::hostPath(kDiagnosticImage).c_str(), info);
        forms::MsgBox("Width = " + std::to_string(info[0]) + " Height = " + std::to_string(info[1]) +
                      " Depth = " + std::to_string(info[2]));
        break;
    }
    case kKeyF9: forms::MsgBox("Folder =" + numberText(gFolderId) + " Screen =" + numberText(gScreenNo)); break;
    case kKeyF10: showObjectList(); break;
    default: break;
    }
}

}  // namespace

void CanvasKeyDown(int& keyCode, int shift) {
    if (keyCode == kKeyF2 && gCanvas) gCanvas->setMousePointer(forms::Pointer::Default);
    const int state = gDataButtonEntry > 0 ? kActionIdle : gActionState;
    if (state == kActionRunning) {
        if (keyCode == kKeyEscape) ButtonCancelRequest();
        return;
    }
    if (state == kActionPickImage) {
        if (keyCode == kKeyEscape) {
            gResult = 0;
            HideMessageWindow();
            gCancelled = true;
        }
        return;
    }
    ResetTimeoutTimer();
    if (keyCode == kKeyEscape && frmTools().tmrLink.running()) {
        frmTools().tmrLink.setEnabled(false);
        for (int i = 0; i < 5; ++i) forms::Beep();
    }
    if (gDataEntry) {
        if (dataEntryKey(keyCode, shift)) keyCode = 0;
    } else if (!arrowKey(keyCode) && gEditMode == kTryItMode && keyCode != 0) {
        // The arrows step; every other key may be a button's hot key.
        hotKey(keyCode);
    }
    if (keyCode == kKeyF8 && editorLinks().helpMenuCommand) editorLinks().helpMenuCommand(4);
    if (gKeyLevel >= 0) diagnosticKey(keyCode);
}

void CanvasKeyPress(int& keyAscii) {
    if (keyAscii == kKeyTab) keyAscii = 0;
}

void CanvasKeyUp(int, int) {}
