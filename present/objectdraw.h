// Object drawing by kind: the face of every object kind (one table of kind -> face routine), the
// button face with bevel, bezel, image and caption, and the primitives the faces share. Every
// routine draws into gDrawDC at the object's window rectangle and reads the current object
// (gSTU.object).
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/surface.h"
#include "present/pictures.h"  // FormatNumberPicture

namespace gdi {
class DC;
}

// Textures (dbObjAttr) and button states.
constexpr int kTextureClear = 1, kTextureSolid = 2, kTextureInvisible = 3;
constexpr int kButtonPressed = 1, kButtonRaised = 2;

// A window rectangle (screen y less the canvas's vertical origin), corners inclusive.
struct WindowRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// One row of the kind table: the kind code, its name and the routine that draws its face.
struct ObjectFace {
    int kind;
    const char* name;
    void (*draw)(const WindowRect& r);
};
// The row of a kind; nullptr for codes that draw nothing.
const ObjectFace* FaceOfKind(int kind);

// ---- faces ------------------------------------------------------------------------------------
void DrawButton(const WindowRect& r);
void DrawTextObject(const WindowRect& r);
void DrawBoxObject(const WindowRect& r);
void DrawCircleObject(const WindowRect& r);
void DrawDataField(const WindowRect& r);
void DrawImageField(const WindowRect& r);
void DrawLiveVideoWindow(const WindowRect& r);
// The capture board's live picture over a window rectangle (corners inclusive) of the canvas.
void ShowLiveVideo(int x1, int y1, int x2, int y2);
void DrawMediaWindow(const WindowRect& r);  // MPEG/AVI video, animation and document windows
void DrawPlaceWindow(const WindowRect& r);

void DrawButtonFace(const WindowRect& r, const std::string& caption, gdi::ColorRef face, gdi::ColorRef text,
                    int texture, int state);
// True when the button image was drawn.
bool DrawButtonImage(const WindowRect& r, int state);
void DrawButtonCaption(const WindowRect& r, const std::string& caption, gdi::ColorRef colour);

// ---- primitives -------------------------------------------------------------------------------
void DrawEllipse(gdi::DC* dc, int x1, int y1, int x2, int y2, gdi::ColorRef colour, bool fill);
void FillOrFrameRect(gdi::DC* dc, int x1, int y1, int x2, int y2, gdi::ColorRef colour, bool fill);
void DrawLine(gdi::DC* dc, int xa, int ya, int xb, int yb, gdi::ColorRef colour);
void DrawBevel(gdi::DC* dc, int x1, int y1, int x2, int y2, int width, gdi::ColorRef topLeft,
               gdi::ColorRef bottomRight);
void DrawFrame(const WindowRect& r, gdi::ColorRef colour, int frameWidth, int bevelWidth, int bevelShade);
gdi::ColorRef ShadeColor(gdi::ColorRef colour, int amount);
// Drops the last character until the text fits width in the current object's font.
std::string FitTextToWidth(const std::string& text, int width);
void DrawMissingImageMark(const WindowRect& r);

// The value text of the current object (a data field) in the current folder; false when its folder
// column is missing or does not match the field's type, width or decimals.
bool DataFieldValueText(std::string& text);
