// Text measurement for the sizes the dialogs give their objects (a button from its name, a text object
// from its text, a data field from its label and digits) through the core's one text measure, and the
// one rule for the height of a data field's single-line value box.
#pragma once

#include <string>

#include "core/drawservices.h"

// The text in the current object's font (gSTU.object).
TextMeasurement MeasureObjectText(const std::string& text);

// Height of a data field's value box for one line of its font, bevels not included: the font's cell
// height and the edit box's frame and inner margin above and below it.
int DataFieldBoxHeight(const std::string& face, int size, int style);
constexpr int kEditBoxFrame = 3;  // pixels of frame and margin above, and again below, the text
