// Top-level windows of the X display: activation by title (raised and given the focus, with or without
// a window manager) and the first window state of a started program's window. The display is the one
// DISPLAY names; without one nothing is found and nothing is applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/process/process.h"

namespace process {

// Activates the top-level window whose title equals title, ignoring case, else the first whose title
// begins with it (ignoring case). A blank title names no window. False when none was found.
bool activateWindowByTitle(const std::string& title);

// The titles of the top-level windows, in stacking order (bottom first).
std::vector<std::string> topLevelWindowTitles();

// Watches for the first top-level window of the process (by its _NET_WM_PID) for up to timeoutMs on a
// thread of its own and gives it the state: Minimized (iconic; unmapped where no window manager runs),
// Maximized (the whole screen), Hidden (unmapped). Normal leaves it as it is.
void applyFirstWindowState(ProcessId id, WindowState state, int timeoutMs = 10000);

}  // namespace process
