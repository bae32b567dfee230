// The FLI player's chunk decoding: the system's one bounds-checked FLI/FLC decoder, compiled
// into the library here so that the library carries its own copy.
#include "platform/anim/flc.cpp"
