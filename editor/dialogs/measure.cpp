// The current object's text measured through the core's text measure.
#include "editor/dialogs/measure.h"

#include "core/fileset.h"

TextMeasurement MeasureObjectText(const std::string& text) {
    const ObjectRecord& o = gSTU.object;
    return MeasureText(o.fntName, o.fntSize, o.fntStyle, text);
}
