// Text measurement through the image library, replaceable by tests, and the data-field box height.
#include "editor/dialogs/measure.h"

#include <cstdint>

#include "core/fileset.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"

namespace {

TextMeasurer& measurer() {
    static TextMeasurer m;
    return m;
}

TextSize LibraryMeasure(const std::string& face, int size, int style, const std::string& text) {
    gdi::DC* dc = gDrawDC ? gDrawDC : gWindowDC;
    std::int16_t metrics[2] = {0, 0}, extent[2] = {0, 0};
    if (dc)
        obutil::TEXTDIMENSIONS(dc, face.c_str(), static_cast<std::int16_t>(size), static_cast<std::int16_t>(style),
                               text.c_str(), metrics, extent);
    return TextSize{extent[0], extent[1], metrics[0], metrics[1]};
}

}  // namespace

TextMeasurer SetTextMeasurer(TextMeasurer m) {
    TextMeasurer previous = std::move(measurer());
    measurer() = std::move(m);
    return previous;
}

TextSize MeasureText(const std::string& face, int size, int style, const std::string& text) {
    return measurer() ? measurer()(face, size, style, text) : LibraryMeasure(face, size, style, text);
}

TextSize MeasureObjectText(const std::string& text) {
    const ObjectRecord& o = gSTU.object;
    return MeasureText(o.fntName, o.fntSize, o.fntStyle, text);
}

int DataFieldBoxHeight(const std::string& face, int size, int style) {
    return MeasureText(face, size, style, "8").fontHeight + 2 * kEditBoxFrame;
}
