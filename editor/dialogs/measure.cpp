// The current object's text measured through the core's text measure, and the data-field box height.
#include "editor/dialogs/measure.h"

#include "core/fileset.h"

TextMeasurement MeasureObjectText(const std::string& text) {
    const ObjectRecord& o = gSTU.object;
    return MeasureText(o.fntName, o.fntSize, o.fntStyle, text);
}

int DataFieldBoxHeight(const std::string& face, int size, int style) {
    return MeasureText(face, size, style, "8").charHeight + 2 * kEditBoxFrame;
}
