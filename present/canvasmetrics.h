// The canvas as the renderer sees it: its vertical origin and its inner size in pixels, taken from
// gCanvas when there is one, else from the surface of gDrawDC (off-screen composition).
#pragma once

int VerticalOrigin();
int CanvasWidth();
int CanvasHeight();
