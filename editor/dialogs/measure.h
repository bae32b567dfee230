// Text measurement for the sizes the dialogs give their objects (a button from its name, a text object
// from its text, a data field from its label and digits) through the core's one text measure.
#pragma once

#include <string>

#include "core/drawservices.h"

// The text in the current object's font (gSTU.object).
TextMeasurement MeasureObjectText(const std::string& text);
