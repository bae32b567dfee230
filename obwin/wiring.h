// The one place where the program joins its floors: every table of hooks that a lower floor owns for
// its calls upward is filled here, at start-up, with the subsystems of this program.
#pragma once

// Fills the hooks of the services, the file store and the status line, the renderer, the presentation
// window, button execution and the applications. Calling it again changes nothing.
void WireSubsystems();
