// Fonts of the drawing platform: a font description in the display's terms, the mapping of
// Windows face names to installed metric-compatible faces, metrics, measurement and glyph
// rasterising. Fonts are cached by (face, size, style); Qt is used only to rasterise glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gdi {

// A font as drawing code describes it. height < 0 asks for that character height (the em size
// in pixels), height > 0 for that cell height (ascent + descent), 0 for a default of 12 pixels.
struct LogFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 400;  // 700 and above: bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;  // at most 31 characters are significant
};

struct TextMetrics {
    int height = 0;            // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 400;
    bool italic = false;
};

struct Size {
    int cx = 0, cy = 0;
    bool operator==(const Size&) const = default;
};

// The installed family that stands in for a Windows face name (Arial -> Liberation Sans, ...).
std::string substituteFace(const std::string& windowsFace);

// One rasterised text: a coverage mask (0 or 255 per pixel, no smoothing) of the text's cell.
struct TextMask {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;  // width x height, top row first
};

class Font {
public:
    // Fonts are shared: equal descriptions give the same cached font.
    static std::shared_ptr<const Font> create(const LogFont& lf);
    // The stock system font: a bold sans of a 16-pixel cell.
    static std::shared_ptr<const Font> systemFont();

    const LogFont& logFont() const { return logFont_; }
    const std::string& family() const { return family_; }
    int pixelSize() const { return pixelSize_; }
    const TextMetrics& metrics() const { return metrics_; }
    Size textExtent(const std::string& text) const;  // text in UTF-8 or Latin-1
    TextMask render(const std::string& text) const;

    struct Impl;
    Font(const LogFont& lf);
    ~Font();

private:
    LogFont logFont_;
    std::string family_;
    int pixelSize_ = 12;
    TextMetrics metrics_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gdi
