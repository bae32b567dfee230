// Drawing services of the common services: the drawing clip of gDrawDC and of the image library, and
// the helpers about the current object (its text's right edge, whether it covers its rectangle, its
// image-field file) and the rescaling of an image file.
#pragma once

#include <functional>
#include <string>

#include "platform/xbase/kit.h"

// A text measured in a font (face, size in points, style bits 1 bold, 2 italic): the font's average
// character width and character height, and the text's width and height, in pixels.
struct TextMeasurement {
    int averageWidth = 0, charHeight = 0, width = 0, height = 0;
};
// The measure in force: the image library's TextDimensions on gDrawDC unless a test put its own in place.
TextMeasurement MeasureText(const std::string& face, int size, int style, const std::string& text);
using TextMeasure = std::function<TextMeasurement(const std::string& face, int size, int style, const std::string& text)>;
// Puts a measure in place (empty: the image library's again); returns the previous one.
TextMeasure SetTextMeasure(TextMeasure measure);

// Height of a data field's single-line value box for one line of its font, bevels not included: the
// font's cell height and the edit box's frame and inner margin above and below it. The property
// dialogs, the width box of a resize and the data-field editor all take it.
int DataFieldBoxHeight(const std::string& face, int size, int style);
constexpr int kEditBoxFrame = 3;  // pixels of frame and margin above, and again below, the text

// Canvas coordinates, inclusive: the clip of gDrawDC becomes x1..x2, y1..y2 less gExcludeRect, in device
// coordinates (shifted by the canvas's vertical origin); the image library gets the same area;
// gClipRect holds the four values.
void SetDrawClip(int x1, int y1, int x2, int y2);
// The clip back to the whole canvas.
void ResetDrawClip();

// Right edge of the current text object: dbX1 + the font's average character width + the width of the
// trimmed text, - 1, as the image library measures them on gDrawDC.
int TextObjectRight();
// 0 when the current object covers its rectangle (Solid texture and a Box, or a button without a
// button image); 1 otherwise.
int NeedsBackgroundRedraw();
// The folders-table column "P" + the current object's number: fileName receives its trimmed text in the
// current folder; "" and 0 when the column does not exist.
Field4 ImageFieldFileName(std::string& fileName);
// Scales the image file to width x height in place (a 16-bit TGA stays 16-bit). False when the image
// library failed; the file is then unchanged.
bool RescaleImageFile(const std::string& fileName, int width, int height);
