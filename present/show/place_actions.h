// The Place Image and Place Text actions: a TGA image or the lines of a text file put into a Place
// Window of the current screen, shown with a transition while presenting and drawn directly in Try It
// mode; either way the window and its persistent bitmap show the same afterwards.
#pragma once

void PlaceImageAction();
void PlaceTextAction();
