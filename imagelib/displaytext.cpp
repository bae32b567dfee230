// DISPLAYTEXT and TEXTDIMENSIONS: text drawn and measured in a font given by face name, point
// size and style; the font's height comes from the point size at four pixels for three points.
#include <string>

#include "imagelib/display_exports.h"
#include "platform/gdi/dc.h"

namespace {

gdi::LogFont fontFor(const char* face, std::int16_t size, std::int16_t style) {
    gdi::LogFont lf;
    // 16-bit arithmetic: the product wraps as it did, the quotient truncates toward zero.
    const auto scaled = static_cast<std::int16_t>(size * 4);
    lf.height = static_cast<std::int16_t>(-(scaled / 3));
    lf.weight = (style & 1) ? 700 : 400;
    lf.italic = (style & 2) != 0;
    lf.charSet = 1;
    std::string name = face ? face : "";
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) {
        name.clear();
    } else {
        name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    }
    if (name.size() > 31) name.resize(31);  // what the font description holds
    lf.faceName = name;
    return lf;
}

}  // namespace

OBUTIL_EXPORT std::int16_t DISPLAYTEXT(OBHDC dcHandle, const char* face, std::int16_t size, std::int16_t style,
                                       std::int16_t x, std::int16_t y, std::uint32_t colour, const char* text) {
    auto* dc = static_cast<gdi::DC*>(dcHandle);
    if (!dc) return 0;
    dc->setMapMode(1);
    dc->selectFont(gdi::Font::create(fontFor(face, size, style)));
    const gdi::ColorRef previous = dc->setTextColor(colour & 0xFFFFFF);
    if (text) dc->textOut(x, y, text);
    dc->setTextColor(previous);
    dc->selectFont(gdi::Font::systemFont());
    return 0;
}

OBUTIL_EXPORT std::int16_t TEXTDIMENSIONS(OBHDC dcHandle, const char* face, std::int16_t size, std::int16_t style,
                                          const char* text, std::int16_t* metrics, std::int16_t* extent) {
    auto* dc = static_cast<gdi::DC*>(dcHandle);
    if (!dc) return 0;
    dc->setMapMode(1);
    dc->selectFont(gdi::Font::create(fontFor(face, size, style)));
    const gdi::Size e = dc->textExtent(text ? text : "");
    const gdi::TextMetrics m = dc->textMetrics();
    if (extent) {
        extent[0] = static_cast<std::int16_t>(e.cx);
        extent[1] = static_cast<std::int16_t>(e.cy);
    }
    if (metrics) {
        metrics[0] = static_cast<std::int16_t>(m.aveCharWidth);
        metrics[1] = static_cast<std::int16_t>(m.height);
    }
    dc->selectFont(gdi::Font::systemFont());
    return 0;
}
