// xcb behind window activation and window states: the client list of a window manager when one runs,
// else the root's mapped children (and those we iconified ourselves); titles from _NET_WM_NAME or
// WM_NAME; EWMH and ICCCM messages for a window manager, direct map, stack and focus requests without.
#include "platform/process/windows.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace process {
namespace {

// Finds top-level windows of other programs on the X server and activates them or gives them a
// first state. The public functions each work on their own Display connection, ask topLevels for
// the candidates and pick by title or process id. Whether a window manager runs is asked anew for
// each action, because it decides between messages to it and direct requests to the server.
// gIconified is shared by these connections, also from the threads of applyFirstWindowState, and
// must be used under gIconifiedMutex; it lets a window minimized here be found by title again.
std::mutex gIconifiedMutex;
// An unmapped window otherwise looks like one its program has hidden. topLevels consults the set,
// applyState adds to it and activate removes from it.
std::set<xcb_window_t> gIconified;  // windows we unmapped as "minimized" without a window manager

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

class Display {
public:
    Display() {
        if (!std::getenv("DISPLAY")) return;
        int screenNumber = 0;
        conn_ = xcb_connect(nullptr, &screenNumber);
        // xcb_connect returns an object even when it fails, and that object must be disconnected
        // as well. Setting conn_ to null then makes ok() false.
        if (xcb_connection_has_error(conn_)) {
            xcb_disconnect(conn_);
            conn_ = nullptr;
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
        // screenNumber comes from DISPLAY, e.g. 1 for ":0.1", and the loop steps that many screens
        // on. screen_ points into memory owned by the connection, so it must not be used after the
        // disconnect.
        for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
        screen_ = it.data;
    }
    ~Display() {
        if (!conn_) return;
        if (screen_) xcb_aux_sync();  // every request has reached the server
        xcb_disconnect(conn_);
    }
    bool ok() const { return conn_ && screen_; }
    xcb_connection_t* conn() const { return conn_; }
    xcb_window_t root() const { return screen_->root; }
    int width() const { return screen_->width_in_pixels; }
    int height() const { return screen_->height_in_pixels; }

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
        std::free(r);
        return a;
    }
    // A property's bytes; empty when missing.
    std::string property(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, std::uint8_t* format = nullptr) {
        // The length is counted in 4-byte units, so at most 4096 * 4 = 16384 bytes are read. A
        // property of another type than the one asked for comes back without data.
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, w, prop, type, 0, 4096), nullptr);
        std::string out;
        if (r) {
            out.assign(static_cast<const char*>(xcb_get_property_value(r)), std::size_t(xcb_get_property_value_length(r)));
            if (format) *format = r->format;
        }
        std::free(r);
        return out;
    }
    std::vector<std::uint32_t> cardinals(xcb_window_t w, const char* prop, xcb_atom_t type) {
        const std::string bytes = property(w, atom(prop), type);
        std::vector<std::uint32_t> out(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), out.size() * 4);
        return out;
    }
    bool windowManagerRuns() {
        // The property can outlive the window manager that set it, so the window it names is
        // queried too; a reply shows that it still exists.
        const std::vector<std::uint32_t> check = cardinals(root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
        if (check.empty()) return false;
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, check[0]), nullptr);
        const bool alive = a != nullptr;
        std::free(a);
        return alive;
    }
    std::string title(xcb_window_t w) {
        std::string t = property(w, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
        if (t.empty()) t = property(w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
        while (!t.empty() && t.back() == '\0') t.pop_back();
        return t;
    }
    std::vector<xcb_window_t> topLevels() {
        std::vector<xcb_window_t> out;
        // Both sources run from the bottom of the stack to the top, which activateWindowByTitle
        // relies on when it walks backwards. A list left behind by a window manager that has ended
        // is not used.
        const std::vector<std::uint32_t> clients = cardinals(root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
        if (!clients.empty() && windowManagerRuns()) return std::vector<xcb_window_t>(clients.begin(), clients.end());
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(conn_, xcb_query_tree(conn_, root()), nullptr);
        if (!tree) return out;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int n = xcb_query_tree_children_length(tree);
        std::lock_guard<std::mutex> lock(gIconifiedMutex);
        for (int i = 0; i < n; ++i) {
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, children[i]), nullptr);
            if (!a) continue;
            // override_redirect marks windows such as menus and tooltips that bypass window
            // management.
            const bool listed = !a->override_redirect &&
                                (a->map_state == XCB_MAP_STATE_VIEWABLE || gIconified.count(children[i]));
            std::free(a);
            if (listed) out.push_back(children[i]);
        }
        std::free(tree);
        return out;
    }
    void clientMessage(xcb_window_t w, const char* type, std::uint32_t d0, std::uint32_t d1 = 0, std::uint32_t d2 = 0) {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = atom(type);
        e.data.data32[0] = d0;
        e.data.data32[1] = d1;
        e.data.data32[2] = d2;
        // Sent to the root with both substructure masks, as EWMH asks, so that the window manager
        // receives it although the message is about w.
        xcb_send_event(conn_, 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
    }
    void activate(xcb_window_t w) {
        {
            std::lock_guard<std::mutex> lock(gIconifiedMutex);
            gIconified.erase(w);
        }
        if (windowManagerRuns()) {
            clientMessage(w, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME);
        } else {
            // Mapped before the focus request, because the server refuses the focus to a window
            // that isn't viewable.
            xcb_map_window(conn_, w);
            const std::uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(conn_, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_aux_sync();
            // Checked, so that the focus has moved when the call returns.
            std::free(xcb_request_check(conn_, xcb_set_input_focus_checked(conn_, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME)));
        }
        xcb_flush(conn_);
    }
    void applyState(xcb_window_t w, WindowState state) {
        const bool wm = windowManagerRuns();
        if (state == WindowState::Minimized) {
            if (wm) {
                clientMessage(w, "WM_CHANGE_STATE", 3);  // IconicState
            } else {
                std::lock_guard<std::mutex> lock(gIconifiedMutex);
                // Recorded before the unmap, so that topLevels in another thread finds the window
                // either viewable or in the set.
                gIconified.insert(w);
                xcb_unmap_window(conn_, w);
            }
        } else if (state == WindowState::Maximized) {
            if (wm) {
                clientMessage(w, "_NET_WM_STATE", 1, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
            } else {
                // Fills the root from its corner, e.g. 0, 0 and 1920 by 1080, with no room kept
                // for panels.
                const std::uint32_t geometry[] = {0, 0, std::uint32_t(width()), std::uint32_t(height())};
                xcb_configure_window(conn_, w,
                                     XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                     geometry);
            }
        } else if (state == WindowState::Hidden) {
            // Not recorded in gIconified, so without a window manager the window drops out of
            // topLevels.
            xcb_unmap_window(conn_, w);
        }
        xcb_flush(conn_);
    }

private:
    // Waits for the server to have seen every request so far.
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr)); }
    xcb_connection_t* conn_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
};

}  // namespace

std::vector<std::string> topLevelWindowTitles() {
    Display d;
    std::vector<std::string> titles;
    if (!d.ok()) return titles;
    // Bottom of the stack first; a window without a title adds an empty string.
    for (xcb_window_t w : d.topLevels()) titles.push_back(d.title(w));
    return titles;
}

bool activateWindowByTitle(const std::string& title) {
    std::string wanted = title;
    while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
    while (!wanted.empty() && wanted.front() == ' ') wanted.erase(wanted.begin());
    if (wanted.empty()) return false;
    Display d;
    if (!d.ok()) return false;
    wanted = lowerAscii(wanted);
    const std::vector<xcb_window_t> windows = d.topLevels();
    xcb_window_t exact = 0, leading = 0;
    // Topmost first, so that the window the user saw last wins among equals.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const std::string t = lowerAscii(d.title(*it));
        // The first hit of each kind is kept. With windows "alpha" and "Alpha Window" and the wish
        // "ALPHA", both match as leading, but exact holds "alpha" and wins whatever the stacking.
        if (!exact && t == wanted) exact = *it;
        if (!leading && t.compare(0, wanted.size(), wanted) == 0) leading = *it;
    }
    const xcb_window_t found = exact ? exact : leading;
    if (!found) return false;
    d.activate(found);
    // With a window manager this means that the request was sent, not that the focus has moved.
    return true;
}

void applyFirstWindowState(ProcessId id, WindowState state, int timeoutMs) {
    if (state == WindowState::Normal || id <= 0 || !std::getenv("DISPLAY")) return;
    // Detached, so the caller doesn't wait for the window to appear. The thread may outlive the
    // call, so it captures by value and opens its own connection. If no window turns up in time,
    // it ends without a report.
    std::thread([id, state, timeoutMs] {
        Display d;
        if (!d.ok()) return;
        const xcb_atom_t pidAtom = d.atom("_NET_WM_PID");
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < giveUp) {
            for (xcb_window_t w : d.topLevels()) {
                const std::string pid = d.property(w, pidAtom, XCB_ATOM_CARDINAL);
                std::uint32_t value = 0;
                if (pid.size() >= 4) std::memcpy(&value, pid.data(), 4);
                // The property must hold at least four bytes to be read as a process id. A window
                // made by a child of the program carries another id and isn't matched. The first
                // match ends the search, so later windows keep their own state.
                if (pid.size() >= 4 && ProcessId(value) == id) {
                    d.applyState(w, state);
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }).detach();
}

}  // namespace process
