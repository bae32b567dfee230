// The MPEG board over the media player: one clip at a time, its picture window covering the primary
// screen without a frame, the positions in frames.
#include "platform/boards/mpegboard.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "platform/dosfs/dosfs.h"
#include "platform/mci/command.h"
#include "platform/mci/player.h"

namespace boards {
namespace {

// Holds a single media player for the whole process and turns each board call into calls on it.
// Opening a clip first closes the old one, then hands over a new player sized to the primary
// screen; status, seek and play act on that player and return -1 without one. The two counters
// outlive the clips and only record calls that changed something.
struct Board {
    bool initialised = false;
    int inits = 0, closes = 0;
    std::unique_ptr<mci::Player> player;
};

Board& board() {
    static Board b;
    return b;
}

}  // namespace

int MP_Init(const MpegInitBlock&) {
    Board& b = board();
    if (b.initialised) return 0;
    b.initialised = true;
    ++b.inits;
    return 0;
}

int MP_Open(const std::string& file) {
    MP_Close();
    int error = 0;
    // The source is checked before a player is made, so a missing file or one with sound only
    // returns -1 with the board left closed.
    std::unique_ptr<mci::MediaSource> source = mci::MediaSource::open(dosfs::hostPath(file), error);
    if (!source || !source->info().hasVideo) return -1;
    auto player = std::make_unique<mci::Player>(mci::DeviceKind::ReelMagic, std::move(source));
    QRect screen(0, 0, 640, 480);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();
    player->setDestination(mci::Rectangle{screen.x(), screen.y(), screen.width(), screen.height()});
    board().player = std::move(player);
    return 0;
}

int MP_GetStatus(MpegStatusBlock& status) {
    mci::Player* p = board().player.get();
    if (!p) {
        status.currentPosition = status.endPosition = 0;
        return -1;
    }
    // The tick comes before the reads, so a caller that polls gets positions and mode as they
    // stand after it.
    p->tick();
    status.currentPosition = static_cast<std::int32_t>(p->position());
    status.endPosition = static_cast<std::int32_t>(p->length());
    status.state = p->mode() == "playing" ? 1 : 0;
    return 0;
}

int MP_RandomAccess(std::int32_t frame) {
    mci::Player* p = board().player.get();
    if (!p) return -1;
    return p->seek(frame, false) == 0 ? 0 : -1;
}

int MP_Play(std::int32_t from, std::int32_t to, std::int16_t) {
    mci::Player* p = board().player.get();
    if (!p) return -1;
    p->setShown(true);
    const std::int64_t end = p->length();
    std::optional<std::int64_t> stopAt;
    // With a length of 15, a to of 10 stops at 10, while 0, 15 or 20 set no stop.
    if (to > 0 && to < end) stopAt = to;
    return p->play(from > 0 ? std::optional<std::int64_t>(from) : std::nullopt, stopAt, nullptr) == 0 ? 0 : -1;
}

int MP_Close() {
    Board& b = board();
    if (!b.player) return 0;
    b.player.reset();
    ++b.closes;
    return 0;
}

int mpegBoardInits() { return board().inits; }
int mpegBoardCloses() { return board().closes; }
bool mpegBoardOpen() { return board().player != nullptr; }

}  // namespace boards
