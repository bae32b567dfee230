// The drawing clip of gDrawDC in canvas coordinates, mirrored into the image library's clip area,
// and the test whether an object's redraw needs the background under it.
#pragma once

// Clip of gDrawDC = x1..x2, y1..y2 (canvas coordinates, inclusive) less gExcludeRect.
void SetDrawClip(int x1, int y1, int x2, int y2);
// The clip back to the whole canvas.
void ResetDrawClip();
// 0 when the current object covers its rectangle (a Solid box, or a Solid button without image), else 1.
int NeedsBackgroundRedraw();
