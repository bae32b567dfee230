// The interpreter's table of open devices (alias -> device number, kind, player) and the carrying out of
// each parsed command on it; the device kind comes from "type" or else from the file's extension.
#include "platform/mci/interpreter.h"

#include <map>
#include <memory>

#include "platform/dosfs/dosfs.h"
#include "platform/forms/handles.h"
#include "platform/mci/command.h"
#include "platform/mci/errors.h"
#include "platform/mci/player.h"
#include "platform/process/mci.h"

namespace mci {
namespace {

// Carries a command string from text to effect on a player. executeCommand parses it, sends open
// and close to the functions that change the device table, and for other verbs finds the device by
// its lower-case alias and lets onDevice call the player. One table, made on first use, holds the
// devices, the next device number, the path resolver and the notify handler, and is shared by all
// functions here without a lock. A device must be opened before another command can find it, and
// its player lives until its entry is erased.
struct DeviceTypeName {
    const char* name;
    DeviceKind kind;
};
constexpr DeviceTypeName kDeviceTypes[] = {
    {"waveaudio", DeviceKind::WaveAudio},
    {"avivideo", DeviceKind::AviVideo},
    {"mcimpeg", DeviceKind::SoftwareMpeg},
    {"reelmagic", DeviceKind::ReelMagic},
};

struct ExtensionDevice {
    const char* extension;
    DeviceKind kind;
};
constexpr ExtensionDevice kExtensions[] = {
    {"wav", DeviceKind::WaveAudio}, {"avi", DeviceKind::AviVideo},   {"mpg", DeviceKind::SoftwareMpeg},
    {"mps", DeviceKind::SoftwareMpeg}, {"mpeg", DeviceKind::SoftwareMpeg},
};

// Lowers the given word before comparing, so the names in the table must be in small letters. On a
// miss, kind is left as it was, so callers may read it only after true.
bool kindOfType(const std::string& type, DeviceKind& kind) {
    for (const DeviceTypeName& t : kDeviceTypes)
        if (lowerWord(type) == t.name) {
            kind = t.kind;
            return true;
        }
    return false;
}

// The extension counts only if the last dot comes after the last slash of either sort. In
// "C:\clips.old\intro" the dot is at 8 and the slash at 12, so there is no extension; "A.AVI"
// gives "avi". A name ending in a dot gives an empty extension, which matches no row.
bool kindOfFile(const std::string& file, DeviceKind& kind) {
    const std::size_t dot = file.find_last_of('.');
    const std::size_t slash = file.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string ext = lowerWord(file.substr(dot + 1));
    for (const ExtensionDevice& e : kExtensions)
        if (ext == e.extension) {
            kind = e.kind;
            return true;
        }
    return false;
}

struct Device {
    int id = 0;
    std::unique_ptr<Player> player;
};

// nextId only grows, also when devices are closed, so a late notification cannot carry the number
// of a newer device. Keys must go through lowerWord on insertion and on lookup, or an alias would
// not be found.
struct DeviceTable {
    std::map<std::string, Device> devices;  // by lower-case alias
    int nextId = 1;
    std::function<std::string(const std::string&)> resolver;
    std::function<void(int, int)> notify;
};

DeviceTable& state() {
    static DeviceTable interpreter;
    return interpreter;
}

// The handler is looked up when the command ends, not when it starts, so a handler set during a
// play is the one that is told.
void notifyOf(int id, int how) {
    if (state().notify) state().notify(id, how);
}

// All checks come before the table is touched: a failed open uses up no device number, adds no
// entry and leaves the reply empty.
int openDevice(const ParsedCommand& c, std::string& reply) {
    DeviceTable& s = state();
    DeviceKind kind;
    // With a "type" given, a target that happens to be a device name is still taken as a file
    // name.
    if (kindOfType(c.target, kind) && c.type.empty()) return kErrUnsupported;  // a device without a file
    if (!c.type.empty()) {
        if (!kindOfType(c.type, kind)) return kErrUnknownDeviceType;
    } else if (!kindOfFile(c.target, kind)) {
        return kErrNoDeviceForFile;
    }
    // Without an alias the file name itself, lowered, becomes the key: after opening "C:\A.WAV",
    // later commands reach the device as "c:\a.wav" in any case.
    const std::string alias = lowerWord(c.alias.empty() ? c.target : c.alias);
    // Tested before the file is opened, which spares the work and makes sure that the emplace
    // below really inserts.
    if (s.devices.count(alias)) return kErrDuplicateAlias;
    const std::string path = s.resolver ? s.resolver(c.target) : dosfs::hostPath(c.target);
    int error = 0;
    std::unique_ptr<MediaSource> source = MediaSource::open(path, error);
    if (!source) return error;
    const MediaInfo& info = source->info();
    // Only these two kinds demand a certain stream; the MPEG kinds take any file that the source
    // could open.
    if (kind == DeviceKind::WaveAudio && !info.hasAudio) return kErrInvalidFile;
    if (kind == DeviceKind::AviVideo && !info.hasVideo) return kErrInvalidFile;
    Device d;
    d.id = s.nextId++;
    d.player = std::make_unique<Player>(kind, std::move(source));
    reply = std::to_string(d.id);
    s.devices.emplace(alias, std::move(d));
    return 0;
}

int closeDevice(const ParsedCommand& c) {
    DeviceTable& s = state();
    if (lowerWord(c.target) == "all") {
        s.devices.clear();
        return 0;
    }
    auto it = s.devices.find(lowerWord(c.target));
    if (it == s.devices.end()) return kErrNoDevice;
    // The number is copied because erasing destroys the device and ends the iterator. The handler
    // runs after the erase, so it already finds the alias free.
    const int id = it->second.id;
    s.devices.erase(it);
    if (c.notify) notifyOf(id, 1);
    return 0;
}

// Passes on the player's own error number, 0 being success. Open and close never do their work
// here, since executeCommand takes them out first.
int onDevice(const ParsedCommand& c, Device& d, std::string& reply) {
    Player& p = *d.player;
    switch (c.verb) {
        case Verb::Play: {
            std::function<void()> done;
            // The number is captured by value, not the device, so the callback holds no reference
            // into the table. Without "notify" the function stays empty.
            if (c.notify) done = [id = d.id] { notifyOf(id, 1); };
            return p.play(c.from, c.to, std::move(done));
        }
        case Verb::Stop: return p.stop();
        case Verb::Pause: return p.pause();
        case Verb::Resume: return p.resume();
        case Verb::Step: return p.step(c.by);
        // With no position given the target is 0, so a seek to the start needs no case of its own.
        case Verb::Seek: return p.seek(c.to.value_or(0), c.toEnd);
        case Verb::Status:
            if (c.item == "mode") reply = p.mode();
            else if (c.item == "length") reply = std::to_string(p.length());
            else if (c.item == "position") reply = std::to_string(p.position());
            else reply = "true";
            return 0;
        case Verb::Put: return p.setDestination(c.destination);
        // The parts are applied in the order handle, state, caption. The first failure ends the
        // command, and the parts before it stay applied.
        case Verb::Window: {
            if (c.handle) {
                QWidget* w = forms::widgetOfHandle(*c.handle);
                if (!w) return kErrBadWindowHandle;
                if (int e = p.setWindow(w)) return e;
            } else if (c.handleDefault) {
                if (int e = p.setWindow(nullptr)) return e;
            }
            if (!c.state.empty())
                if (int e = p.setShown(c.state == "show")) return e;
            // An optional, so that an empty caption can be set and still differs from no caption
            // given.
            if (c.caption)
                if (int e = p.setCaption(*c.caption)) return e;
            return 0;
        }
        case Verb::Set: return p.setTimeFormat(c.timeFormat);
        case Verb::Open:
        case Verb::Close: break;
    }
    return kErrUnknownCommand;
}

}  // namespace

int executeCommand(const std::string& command, std::string& reply) {
    reply.clear();
    ParsedCommand c;
    if (int e = parseCommand(command, c)) return e;
    if (c.verb == Verb::Open) return openDevice(c, reply);
    if (c.verb == Verb::Close) return closeDevice(c);
    auto it = state().devices.find(lowerWord(c.target));
    if (it == state().devices.end()) return kErrNoDevice;
    const int e = onDevice(c, it->second, reply);
    // Keeps the promise that a failed command leaves no reply, whatever was written before the
    // error.
    if (e) reply.clear();
    return e;
}

// The table keeps ownership: the pointer is good only until the device is closed, so callers
// should ask again rather than store it.
Player* playerOfAlias(const std::string& alias) {
    auto it = state().devices.find(lowerWord(alias));
    return it == state().devices.end() ? nullptr : it->second.player.get();
}

void closeAllDevices() { state().devices.clear(); }

// An empty function brings back the default, as openDevice tests the resolver at each open.
// Devices already open keep the path they were opened with.
void setPathResolver(std::function<std::string(const std::string&)> resolver) { state().resolver = std::move(resolver); }

void setNotifyHandler(std::function<void(int, int)> handler) { state().notify = std::move(handler); }

void installMediaInterpreter() {
    Interpreter i;
    i.sendString = [](const std::string& command, std::string& reply, void*) { return executeCommand(command, reply); };
    i.errorText = [](int error) { return mci::errorText(error); };
    registerInterpreter(std::move(i));
}

}  // namespace mci
