// The drawing clip and the current-object helpers: clip regions on gdi device contexts and the image
// library's clip area, text measurement and image scaling through the image library.
#include "core/drawservices.h"

#include <unistd.h>

#include "common/fileutil.h"
#include "core/base/services.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/dc.h"

namespace {

// Without a canvas the origin is 0 and the size is that of the screen, so the clip functions work
// before one is set.
int canvasTop() { return gCanvas ? gCanvas->scaleTop() : 0; }
int canvasWidth() { return gCanvas ? gCanvas->scaleWidth() : gScreenWidthPx; }
int canvasHeight() { return gCanvas ? gCanvas->scaleHeight() : gScreenHeightPx; }

// A default-constructed rectangle stands for no exclusion.
bool excludeRectEmpty() { return gExcludeRect == RectRecord{}; }

// Held as a local static so that it is constructed at first use, whatever the order in which other
// globals start. An empty function selects the image library.
TextMeasure& textMeasure() {
    static TextMeasure measure;
    return measure;
}

}  // namespace

// The library fills the two pairs through its pointers: average width and character height, then
// text width and height. Sizes and styles are narrowed to 16 bits for it.
TextMeasurement MeasureText(const std::string& face, int size, int style, const std::string& text) {
    if (textMeasure()) return textMeasure()(face, size, style, text);
    std::int16_t metrics[2] = {0, 0}, extent[2] = {0, 0};
    obutil::TEXTDIMENSIONS(gDrawDC, face.c_str(), std::int16_t(size), std::int16_t(style), text.c_str(), metrics,
                           extent);
    return TextMeasurement{metrics[0], metrics[1], extent[0], extent[1]};
}

int DataFieldBoxHeight(const std::string& face, int size, int style) {
    // Only the font's character height is used, so the sample text serves merely as input. A
    // height of 16 gives 16 + 2 * 3 = 22.
    return MeasureText(face, size, style, "8").charHeight + 2 * kEditBoxFrame;
}

// The caller can hand the returned measure back in to restore the former state.
TextMeasure SetTextMeasure(TextMeasure measure) {
    TextMeasure previous = std::move(textMeasure());
    textMeasure() = std::move(measure);
    return previous;
}

void SetDrawClip(int x1, int y1, int x2, int y2) {
    const int top = canvasTop();
    if (gDrawDC) {
        // The gdi rectangle excludes its right and bottom edges, hence the + 1. With top 100, the
        // area 10,120 to 19,139 becomes 10,20,20,40. The selection must come first, because the
        // exclusion is cut out of the region then in force.
        gDrawDC->selectClipRect(gdi::Rect{x1, y1 - top, x2 + 1, y2 - top + 1});
        if (!excludeRectEmpty())
            gDrawDC->excludeClipRect(gdi::Rect{gExcludeRect.left, gExcludeRect.top - top, gExcludeRect.right + 1,
                                               gExcludeRect.bottom - top + 1});
    }
    obutil::SETDLLCLIPAREA(std::int16_t(x1), std::int16_t(y1 - top), std::int16_t(x2), std::int16_t(y2 - top));
    // The record keeps canvas coordinates, without the shift by top that the device calls need.
    SetRect4(gClipRect, x1, y1, x2, y2);
}

// The exclusion rectangle is not applied here. With top 100 and height 400, the canvas rows 0 to
// 499 are recorded in gClipRect, and the device region runs from -100 to 400.
void ResetDrawClip() {
    const int top = canvasTop(), width = canvasWidth(), height = canvasHeight();
    if (gDrawDC) gDrawDC->selectClipRect(gdi::Rect{0, -top, width, height});
    obutil::SETDLLCLIPAREA(0, 0, std::int16_t(width - 1), std::int16_t(height + top - 1));
    SetRect4(gClipRect, 0, 0, width - 1, height + top - 1);
}

int TextObjectRight() {
    const ObjectRecord& o = gSTU.object;
    const TextMeasurement m = MeasureText(o.fntName, o.fntSize, o.fntStyle, TrimBlanks(o.objName));
    // With x1 100, average width 8 and text width 60 the edge is 167; the - 1 makes it the last
    // pixel inside.
    return o.x1 + m.averageWidth + m.width - 1;
}

int NeedsBackgroundRedraw() {
    const ObjectRecord& o = gSTU.object;
    const bool solid = o.objAttr == 2;
    const bool covers = o.objType == 25 || (IsButtonKind(o.objType) && TrimBlanks(o.buttImg).empty());
    // Both conditions must hold: a box with another texture still returns 1.
    return (solid && covers) ? 0 : 1;
}

Field4 ImageFieldFileName(std::string& fileName) {
    // A missing column is an ordinary result here, so name errors are off during the lookup and
    // the former setting is put back before anything else runs. Object 12 looks for "P12".
    const int previous = code4fieldNameError(gDbHandle, 0);
    Field4 field = d4field(gDBF.table, "P" + std::to_string(gSTU.object.objNum));
    code4fieldNameError(gDbHandle, previous);
    fileName = field ? TrimBlanks(FieldText(field)) : std::string();
    return field;
}

bool RescaleImageFile(const std::string& fileName, int width, int height) {
    const std::string source = dosfs::hostPath(fileName);
    // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the directory is empty
    // and the temporary file has a relative name.
    std::string dir = source.substr(0, source.find_last_of('/') + 1);
    // The process number keeps two running programs from sharing a temporary file in one
    // directory.
    const std::string temp = dir + "~rs" + std::to_string(::getpid()) + ".tga";
    // The scaling reports success with a non-zero result, the conversions with 0.
    bool ok = obutil::SCALEIMAGE(source.c_str(), temp.c_str(), std::int16_t(width), std::int16_t(height)) != 0;
    if (ok) {
        // A 16-bit source gets its depth back; a scaled result that already has 16 bits is copied.
        const int scaledDepth = obutil::GETTGAPELDEPTH(temp.c_str());
        // The source's depth has to be read before either branch writes over the source.
        if (obutil::GETTGAPELDEPTH(source.c_str()) == 16 && (scaledDepth == 24 || scaledDepth == 32))
            ok = obutil::TGA32_24TO15(temp.c_str(), source.c_str()) == 0;
        else
            ok = dosfs::copyFile(temp, source, true);
    }
    // Runs after success and failure alike, so no temporary file is left by a failed conversion.
    if (dosfs::exists(temp)) dosfs::removeFile(temp);
    return ok;
}
