// CaptureAction and CaptureIntoImageField.
#include "present/show/capture_action.h"

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "platform/forms/msgbox.h"
#include "platform/xbase/kit.h"
#include "present/objectload.h"
#include "present/render.h"

namespace {
// Maps the button's option to an acquisition, then borrows the current-object state: the scan
// loads image-field records over the button, the hook works on the match, and the button's record
// is reloaded last.
constexpr int kImageFieldKind5 = 5;
constexpr int kCaptureFromBoard = 5, kImportFile = 7;
}  // namespace

CaptureActionLinks& captureActionLinks() {
    static CaptureActionLinks links;
    return links;
}

void CaptureAction() {
    const std::string& options = gSTU.object.options;
    // Empty options become '0', which matches no case. The character is a copy because a capture
    // reloads the object.
    const char option = options.empty() ? '0' : options[0];
    if (option == '1' && gOverlayBoard == 1) CaptureIntoImageField(kCaptureFromBoard);
    if (option == '3') CaptureIntoImageField(kImportFile);
}

void CaptureIntoImageField(int action) {
    if (!gSTU.table) return;
    // Name and record number are saved before the scan overwrites the button.
    const std::string name = UpperCase(TrimBlanks(gSTU.object.fldName));
    const long button = d4recno(gSTU.table);
    long field = 0;
    const std::vector<ScreenObject> objects = gScreenObjects;
    for (const ScreenObject& e : objects) {
        if (e.kind != kImageFieldKind5 || d4go(gSTU.table, e.recno) != r4success) continue;
        LoadObjectRecord();
        // The scan continues after a match, so a later duplicate wins.
        if (UpperCase(TrimBlanks(gSTU.object.objName)) == name) field = e.recno;
    }
    // Record numbers start at 1, so 0 means no match; gResult then stays unchanged.
    if (field == 0) {
        forms::MsgBox("Image Field '" + name + "' Not Found", forms::MB_ICONEXCLAMATION);
    } else {
        d4go(gSTU.table, field);
        LoadObjectRecord();
        const auto& acquire = captureActionLinks().acquireImageIntoField;
        gResult = acquire ? acquire(action) : 0;
    }
    if (d4go(gSTU.table, button) == r4success) LoadObjectRecord();
}
