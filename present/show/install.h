// Installs the button actions of the media, system, place and capture kinds, the media command interpreter and
// the renderer's and cancel requests' calls into them, once at start-up.
#pragma once

void InstallShowActions();
