// Fonts: Windows face names mapped to installed metric-compatible families, the font cache,
// metrics and measurement, and glyph rasterising through Qt into a plain coverage mask.
// A QGuiApplication is created here, on the offscreen platform, when the process has none.
#include "platform/gdi/font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace gdi {

namespace {

// Turns a LogFont description into a shared Font that measures text and rasterises it.
// Font::create reduces the description to a cache key and builds a Font on a miss; the constructor
// picks the family through substituteFace, settles the pixel size, builds the QFont and records
// its metrics. textExtent and render then work from that one QFont, so measured and drawn sizes
// agree. Process-wide state is the mutex-guarded cache and the Qt application, which must exist
// before the font database or metrics are queried.
void ensureGuiApplication() {
    if (QCoreApplication::instance()) return;
    // Only fonts are needed: the offscreen platform serves them without a display server.
    const QByteArray previous = qgetenv("QT_QPA_PLATFORM");
    // A platform already chosen in the environment stays in force; only an unset variable is
    // filled in, and it is removed again once the application has read it.
    const bool hadPlatform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!hadPlatform) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv for its whole life, so these must be
    // static rather than locals.
    static int argc = 1;
    static char name[] = "corvane";
    static char* argv[] = {name, nullptr};
    // Never deleted: it lives until the process ends, and later calls return at the instance
    // check.
    new QGuiApplication(argc, argv);
    if (!hadPlatform) qunsetenv("QT_QPA_PLATFORM");
    (void)previous;
}

std::string lowerTrimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    std::string out = s.substr(a, b - a);
    // The cast to unsigned char is required: tolower and isspace are undefined for negative
    // values, which bytes from 0x80 up give where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isSystemFace(const std::string& face) { return lowerTrimmed(face) == "system"; }

bool isValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes the lead byte announces: 0xC3 >> 5 is 6, so one; 0xE2 >> 4
        // is 14, so two; 0xF0 >> 3 is 30, so three. A stray continuation byte such as 0x80 gives
        // -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The last continuation byte, at i + extra, must lie inside the text. A final lone 0xC3 in
        // a text of length 1 gives 0 + 1 >= 1 and is refused.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += extra + 1;
    }
    return true;
}

// UTF-8 when the bytes form valid UTF-8, else Latin-1 (texts of old files).
QString decodeText(const std::string& text) {
    const auto n = static_cast<qsizetype>(text.size());
    // "caf" followed by byte 0xE9 is read as Latin-1: 0xE9 announces two more bytes and the text
    // ends. Plain ASCII decodes the same either way.
    return isValidUtf8(text) ? QString::fromUtf8(text.data(), n) : QString::fromLatin1(text.data(), n);
}

QFont makeQFont(const std::string& family, int pixelSize, const LogFont& lf) {
    QFont f(QString::fromStdString(family));
    f.setPixelSize(std::max(pixelSize, 1));
    // The 600 threshold must stay equal to the one in Font::create's key, or bold and regular
    // fonts would share a cache entry.
    f.setBold(lf.weight >= 600 || isSystemFace(lf.faceName));
    f.setItalic(lf.italic);
    f.setUnderline(lf.underline);
    f.setStrikeOut(lf.strikeOut);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    // Without font merging, a character the family lacks is not borrowed from another family. No
    // antialiasing suits the two-level mask that render produces.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    return f;
}

}  // namespace

std::string substituteFace(const std::string& windowsFace) {
    // Keys must be lower case without outer blanks, because the lookup goes through lowerTrimmed:
    // " Arial" is found as "arial".
    static const std::map<std::string, std::string> table = {
        {"", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"helv", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"sans serif", "Liberation Sans"},
        {"tahoma", "Liberation Sans"},
        {"verdana", "Liberation Sans"},
        {"univers", "Liberation Sans"},
        {"arial narrow", "Liberation Sans Narrow"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"tms rmn", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},
        {"roman", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
        {"fixedsys", "Liberation Mono"},
        {"terminal", "Liberation Mono"},
        {"lucida console", "Liberation Mono"},
    };
    const std::string key = lowerTrimmed(windowsFace);
    if (auto it = table.find(key); it != table.end()) {
        // This is the one table entry checked against the installed fonts; the others are returned
        // without asking, and so without needing the application.
        if (it->second == "Liberation Sans Narrow") {
            ensureGuiApplication();
            if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Sans Narrow"))) return "Liberation Sans";
        }
        return it->second;
    }
    ensureGuiApplication();
    const QString asked = QString::fromStdString(windowsFace).trimmed();
    if (QFontDatabase::hasFamily(asked)) return asked.toStdString();
    return "Liberation Sans";  // an unknown face: the default proportional face
}

// Keeps QFont out of the header, so users of Font need no Qt includes.
struct Font::Impl {
    QFont font;
};

Font::Font(const LogFont& lf) : logFont_(lf), impl_(std::make_unique<Impl>()) {
    ensureGuiApplication();
    if (logFont_.faceName.size() > 31) logFont_.faceName.resize(31);
    family_ = substituteFace(logFont_.faceName);
    if (lf.height < 0) {
        pixelSize_ = -lf.height;
    } else if (lf.height > 0) {
        // A cell height: scale the em so that ascent + descent come to the height asked for.
        const QFontMetrics probe(makeQFont(family_, 1000, logFont_));
        const int cell = probe.ascent() + probe.descent();
        // Worked case: if the probe's cell is 1150 pixels at an em of 1000, a height of 23 gives
        // 23 * 1000 / 1150 = 20. A cell of 0 would divide by zero, so the height itself is used
        // then.
        pixelSize_ = cell > 0 ? static_cast<int>(std::lround(lf.height * 1000.0 / cell)) : lf.height;
    } else {
        pixelSize_ = 12;
    }
    pixelSize_ = std::clamp(pixelSize_, 1, 2000);
    impl_->font = makeQFont(family_, pixelSize_, logFont_);
    // Metrics are measured on the final font, not scaled from the probe, so after rounding the
    // cell can differ slightly from the height asked for.
    const QFontMetrics fm(impl_->font);
    metrics_.ascent = fm.ascent();
    metrics_.descent = fm.descent();
    metrics_.height = metrics_.ascent + metrics_.descent;
    metrics_.internalLeading = std::max(0, metrics_.height - pixelSize_);
    metrics_.externalLeading = std::max(0, fm.leading());
    metrics_.aveCharWidth = fm.averageCharWidth();
    metrics_.maxCharWidth = fm.maxWidth();
    // Reports the weight in effect, not the one asked for: a System face with weight 400 is made
    // bold and reports 700.
    metrics_.weight = impl_->font.bold() ? 700 : 400;
    metrics_.italic = lf.italic;
}

// Defined here because unique_ptr can destroy Impl only where the type is complete.
Font::~Font() = default;

std::shared_ptr<const Font> Font::create(const LogFont& lf) {
    using Key = std::tuple<std::string, int, int, bool, bool, bool>;
    static std::mutex mutex;
    static std::map<Key, std::shared_ptr<const Font>> cache;
    std::string face = lowerTrimmed(lf.faceName);
    if (face.size() > 31) face.resize(31);
    // Weights collapse to two classes, so 400 and 500 share a font. A shared font's logFont() is
    // the description that first created it.
    const Key key{face, lf.height, lf.weight >= 600 ? 700 : 400, lf.italic, lf.underline, lf.strikeOut};
    // Held while the font is built, so two threads cannot build the same one. The mutex is not
    // recursive: the constructor must not call create.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Fonts still held by callers survive through their shared_ptr, but an equal description
    // afterwards gives a new object.
    if (cache.size() >= 512) cache.clear();
    auto font = std::make_shared<const Font>(lf);
    cache.emplace(key, font);
    return font;
}

std::shared_ptr<const Font> Font::systemFont() {
    LogFont lf;
    lf.height = 16;
    lf.weight = 700;
    lf.faceName = "System";
    return create(lf);
}

Size Font::textExtent(const std::string& text) const {
    const QFontMetrics fm(impl_->font);
    // Empty text still has the full cell height, with width 0.
    return {text.empty() ? 0 : fm.horizontalAdvance(decodeText(text)), metrics_.height};
}

TextMask Font::render(const std::string& text) const {
    TextMask mask;
    const Size extent = textExtent(text);
    mask.width = extent.cx;
    mask.height = extent.cy;
    // The mask returned here has no alpha data, though its height may be set, so callers must
    // check width before reading pixels.
    if (mask.width <= 0 || mask.height <= 0) return mask;
    QImage image(mask.width, mask.height, QImage::Format_Grayscale8);
    image.fill(0);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(impl_->font);
        painter.setPen(QColor(255, 255, 255));
        // drawText takes the baseline as y, so the ascent puts the top of the cell in row 0.
        painter.drawText(QPointF(0, metrics_.ascent), decodeText(text));
    }
    mask.alpha.resize(static_cast<std::size_t>(mask.width) * mask.height);
    for (int y = 0; y < mask.height; ++y) {
        // QImage pads its rows to 4 bytes while the mask is packed: at width 5 the rows are 8 and
        // 5 bytes apart, hence the access by scan line.
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < mask.width; ++x)
            mask.alpha[static_cast<std::size_t>(y) * mask.width + x] = line[x] >= 128 ? 255 : 0;
    }
    return mask;
}

}  // namespace gdi
