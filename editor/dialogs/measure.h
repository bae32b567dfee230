// Text measurement for the sizes the dialogs give their objects (a button from its name, a text object
// from its text, a data field from its label and digits), and the one rule for the height of a data
// field's single-line value box. Measuring goes through a replaceable measurer so tests can fake it.
#pragma once

#include <functional>
#include <string>

struct TextSize {
    int width = 0, height = 0;             // extent of the text
    int averageWidth = 0, fontHeight = 0;  // metrics of the font
};

// Measures text in a font (face, size in points, style bits 1 bold and 2 italic).
using TextMeasurer = std::function<TextSize(const std::string& face, int size, int style, const std::string& text)>;
// Installs a measurer (empty: the image library on the current drawing context); returns the previous one.
TextMeasurer SetTextMeasurer(TextMeasurer measurer);
TextSize MeasureText(const std::string& face, int size, int style, const std::string& text);
// The same in the current object's font (gSTU.object).
TextSize MeasureObjectText(const std::string& text);

// Height of a data field's value box for one line of its font, bevels not included: the font's cell
// height and the edit box's frame and inner margin above and below it.
int DataFieldBoxHeight(const std::string& face, int size, int style);
constexpr int kEditBoxFrame = 3;  // pixels of frame and margin above, and again below, the text
