// The capture board's calls over the picture source: the overlay window (frameless, never taking the
// focus or the mouse, shaped to the colour-keyed part of the screen under it), freezing, and the TGA
// writer of the held picture. Everything here runs on the UI thread; only the source decodes on its own.
#include "platform/boards/capture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/boards/capture_source.h"
#include "platform/dosfs/dosfs.h"

namespace boards {

namespace {

// The 16 standard colours a key index other than 0 names (0x00RRGGBB).
constexpr std::uint32_t kKeyColours[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                           0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                           0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

class OverlayWindow : public QWidget {
public:
    OverlayWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
        setObjectName("CaptureOverlay");
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setAutoFillBackground(false);
        connect(&tick_, &QTimer::timeout, this, [this] { pull(); });
        tick_.setInterval(15);
        connect(&keyTick_, &QTimer::timeout, this, [this] {
            if (onKeyTick) onKeyTick();
        });
        keyTick_.setInterval(250);
    }
    std::function<void()> onKeyTick;
    void startKeyChecks() { keyTick_.start(); }
    void stopKeyChecks() { keyTick_.stop(); }
    void setSource(CaptureSource* source) { source_ = source; }
    void startPictures() { tick_.start(); }
    void stopPictures() { tick_.stop(); }
    void setFrozen(bool frozen) {
        frozen_ = frozen;
        if (!frozen_) pull();
    }
    void clearPicture() {
        picture_ = QImage();
        update();
    }
    // The newest picture at once (a freeze right after the start holds a real picture).
    void pull() {
        if (frozen_ || !source_) return;
        std::uint64_t serial = 0;
        QImage next = source_->latest(&serial);
        if (serial == shownSerial_ || next.isNull()) return;
        shownSerial_ = serial;
        picture_ = std::move(next);
        update();
    }
    // The picture as the window shows it: scaled to the window.
    QImage shown() const {
        if (picture_.isNull()) return {};
        if (picture_.size() == size()) return picture_;
        return picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QImage& picture() const { return picture_; }
    void takePicture(QImage picture) { picture_ = std::move(picture); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (picture_.isNull())
            p.fillRect(rect(), Qt::black);
        else
            p.drawImage(rect(), picture_);
    }

private:
    CaptureSource* source_ = nullptr;
    QTimer tick_, keyTick_;
    QImage picture_;
    std::uint64_t shownSerial_ = 0;
    bool frozen_ = false;
};

struct Board {
    Board() = default;
    Board& operator=(Board&&) = default;
    // At the process's end the window goes only while there is still an application to take it.
    ~Board() {
        if (!QCoreApplication::instance()) (void)window.release();
    }
    std::unique_ptr<CaptureSource> source;
    std::unique_ptr<OverlayWindow> window;
    KeyMaskSource keySource;
    QRegion shape;
    QRect rect;
    bool keyed = true;
    std::uint32_t key = 0;
    bool enabled = false, frozen = false;
    int calls = 0;
};

Board& board() {
    static Board b;
    return b;
}

// What the screen shows under r: the installed source, else the screen read directly.
QImage pictureUnder(const QRect& r, const KeyMaskSource& source) {
    if (source) return source(r);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

// The part of the screen under r that shows the key colour, in window coordinates; no picture to read
// (as on the offscreen platform) counts as all key.
QRegion keyedRegion(const QRect& r, std::uint32_t key, const KeyMaskSource& source) {
    const QImage under = pictureUnder(r, source);
    if (under.isNull() || under.size() != r.size()) return QRegion(0, 0, r.width(), r.height());
    const QImage rgb = under.convertToFormat(QImage::Format_RGB32);
    // Runs of key pixels row by row, joined into one region.
    std::vector<QRect> runs;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width();) {
            if ((row[x] & 0xFFFFFFu) != key) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < rgb.width() && (row[x] & 0xFFFFFFu) == key) ++x;
            runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

bool writeTga24(const std::string& file, const QImage& picture) {
    const int w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return false;
    std::string bytes(18, '\0');
    bytes[2] = 2;  // uncompressed true colour
    bytes[12] = static_cast<char>(w & 0xFF);
    bytes[13] = static_cast<char>(w >> 8);
    bytes[14] = static_cast<char>(h & 0xFF);
    bytes[15] = static_cast<char>(h >> 8);
    bytes[16] = 24;
    bytes[17] = 0;  // bottom row first
    bytes.reserve(18 + static_cast<std::size_t>(w) * h * 3);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            bytes.push_back(static_cast<char>(qBlue(row[x])));
            bytes.push_back(static_cast<char>(qGreen(row[x])));
            bytes.push_back(static_cast<char>(qRed(row[x])));
        }
    }
    return dosfs::writeFile(dosfs::hostPath(file), bytes);
}

}  // namespace

int PCV_LoadConfiguration() {
    Board& b = board();
    ++b.calls;
    if (!b.source) b.source = CaptureSource::open(configuredCaptureDevice());
    return b.source ? 0 : -1;
}

int PCV_ClearVideoRect(std::int16_t, std::int16_t, std::int16_t, std::int16_t) {
    Board& b = board();
    ++b.calls;
    if (b.window) b.window->clearPicture();
    return 0;
}

int PCV_SetColorKey(std::int16_t key) {
    Board& b = board();
    ++b.calls;
    if (key < 0 || key > 15) return -1;
    b.key = kKeyColours[key];
    return 0;
}

int PCV_SaveConfiguration() {
    ++board().calls;
    return 0;
}

int PCV_CreateWindow(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                     std::int16_t keyed) {
    Board& b = board();
    ++b.calls;
    if (width <= 0 || height <= 0) return -1;
    if (!b.window) b.window = std::make_unique<OverlayWindow>();
    b.window->hide();
    b.rect = QRect(left, top, width, height);
    b.keyed = keyed != 0;
    b.window->setGeometry(b.rect);
    b.window->setSource(b.source.get());
    return 0;
}

namespace {

// Shapes the window to the keyed part of the screen under it; shown only where there is some.
void applyShape(Board& b) {
    const QRegion shape =
        b.keyed ? keyedRegion(b.rect, b.key, b.keySource) : QRegion(0, 0, b.rect.width(), b.rect.height());
    if (shape == b.shape && b.window->isVisible() == !shape.isEmpty()) return;
    b.shape = shape;
    if (shape.isEmpty()) {
        b.window->hide();  // nothing of the key on the screen there: the video stays out of sight
        return;
    }
    b.window->setMask(shape);
    if (!b.window->isVisible()) {
        b.window->show();
        b.window->raise();
    }
}

}  // namespace

void setKeyMaskSource(KeyMaskSource source) { board().keySource = std::move(source); }

int PCV_EnableVideo() {
    Board& b = board();
    ++b.calls;
    if (!b.window || !b.source) return -1;
    b.window->hide();
    b.shape = QRegion();
    b.source->start();
    b.window->setSource(b.source.get());
    b.window->setFrozen(b.frozen);
    applyShape(b);
    if (b.keyed && b.keySource) {
        b.window->onKeyTick = [] {
            Board& on = board();
            if (on.enabled && on.window) applyShape(on);
        };
        b.window->startKeyChecks();
    }
    b.window->startPictures();
    b.enabled = true;
    return 0;
}

int PCV_DisableVideo() {
    Board& b = board();
    ++b.calls;
    if (b.window) {
        b.window->stopPictures();
        b.window->stopKeyChecks();
        b.window->hide();
    }
    if (b.source) b.source->stop();
    b.enabled = false;
    b.frozen = false;
    if (b.window) b.window->setFrozen(false);
    return 0;
}

int PCV_FrameFreezeVideo() {
    Board& b = board();
    ++b.calls;
    if (!b.window) return -1;
    // The freeze holds a real picture: the newest one, waited for when none has come yet.
    if (b.source && b.window->picture().isNull()) {
        b.source->waitForFrame(0, 2000);
        b.window->pull();
    }
    b.window->pull();
    b.frozen = true;
    b.window->setFrozen(true);
    return 0;
}

int PCV_UnFreezeVideo() {
    Board& b = board();
    ++b.calls;
    b.frozen = false;
    if (b.window) b.window->setFrozen(false);
    return 0;
}

int PCV_SaveImageRect(const std::string& file, std::int16_t left, std::int16_t top, std::int16_t width,
                      std::int16_t height, std::int16_t, std::int16_t) {
    Board& b = board();
    ++b.calls;
    if (!b.window || width <= 0 || height <= 0) return -1;
    if (!b.frozen) {
        if (b.source && b.window->picture().isNull()) b.source->waitForFrame(0, 2000);
        b.window->pull();
    }
    const QImage shown = b.window->shown();
    if (shown.isNull()) return -1;
    const QRect part = QRect(left - b.rect.left(), top - b.rect.top(), width, height) & shown.rect();
    if (part.isEmpty()) return -1;
    return writeTga24(file, shown.copy(part)) ? 0 : -1;
}

CaptureBoardState captureBoardState() {
    const Board& b = board();
    CaptureBoardState s;
    s.sourceOpen = b.source != nullptr;
    if (b.source) s.sourceName = b.source->name();
    s.windowCreated = b.window != nullptr;
    s.videoEnabled = b.enabled;
    s.frozen = b.frozen;
    s.window = b.rect;
    s.videoBounds = b.enabled ? b.shape.boundingRect() : QRect();
    s.windowShown = b.window && b.window->isVisible();
    s.colorKey = b.key;
    s.calls = b.calls;
    return s;
}

QImage captureWindowPicture() {
    const Board& b = board();
    return b.window && b.enabled ? b.window->shown() : QImage();
}

void resetCaptureBoard() {
    Board& b = board();
    if (b.source) b.source->stop();
    KeyMaskSource keep = std::move(b.keySource);
    b.window.reset();
    b.source.reset();
    b = Board{};
    b.keySource = std::move(keep);
}

}  // namespace boards
