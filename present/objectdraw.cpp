// The faces of the object kinds and the drawing primitives they share: fills, frames, lines, bevels,
// colour shading, caption fitting and the hatch that marks a missing image or data column.
#include "present/objectdraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "common/fileutil.h"
#include "core/base/settings.h"
#include "core/dialoghelpers.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/boards/capture.h"
#include "platform/dosfs/dosfs.h"
#include "platform/gdi/dc.h"
#include "present/canvasmetrics.h"
#include "core/drawservices.h"
#include "core/base/services.h"
#include "present/objectload.h"
#include "present/pictures.h"
#include "present/render.h"

namespace {

// Drops the top byte, so a stored -1 becomes white, FFFFFF.
gdi::ColorRef colourOf(std::int32_t value) { return static_cast<gdi::ColorRef>(value) & 0xFFFFFFu; }

// The faces and text helpers take font, colours and bevel from this one record, so it must hold
// the object being drawn before any of them is called.
const ObjectRecord& current() { return gSTU.object; }

// Text in the current object's font through the image library; the cell is never filled.
void displayText(int x, int y, gdi::ColorRef colour, const std::string& text) {
    if (!gDrawDC || text.empty()) return;
    const ObjectRecord& o = current();
    const int previous = gDrawDC->setBkMode(gdi::TRANSPARENT);
    obutil::DISPLAYTEXT(gDrawDC, o.fntName.c_str(), static_cast<std::int16_t>(o.fntSize),
                        static_cast<std::int16_t>(o.fntStyle), static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), colour, text.c_str());
    gDrawDC->setBkMode(previous);
}

// A text with a copy in shadowColour offset by shadow pixels drawn first.
void displayShadowedText(int x, int y, gdi::ColorRef colour, gdi::ColorRef shadowColour, int shadow,
                         const std::string& text) {
    if (shadow > 0) displayText(x + shadow, y + shadow, shadowColour, text);
    displayText(x, y, colour, text);
}

struct TextSize {
    int width = 0, height = 0;             // extent of the text
    int averageWidth = 0, fontHeight = 0;  // metrics of the font
};

// Measures in the current object's font, so the same text can give another size for another
// object. Without gDrawDC it measures on gWindowDC.
TextSize measure(const std::string& text) {
    const ObjectRecord& o = current();
    std::int16_t metrics[2] = {0, 0}, extent[2] = {0, 0};
    gdi::DC* dc = gDrawDC ? gDrawDC : gWindowDC;
    obutil::TEXTDIMENSIONS(dc, o.fntName.c_str(), static_cast<std::int16_t>(o.fntSize),
                           static_cast<std::int16_t>(o.fntStyle), text.c_str(), metrics, extent);
    return TextSize{extent[0], extent[1], metrics[0], metrics[1]};
}

// Clip drawing to the intersection of the current clip and r for the life of the guard.
class ClipToRect {
public:
    // r is in window coordinates and gClipRect in canvas coordinates, hence the vertical origin
    // added to the y values only. Taking the intersection means that a guard can narrow the clip
    // but not widen it.
    explicit ClipToRect(const WindowRect& r) : saved_(gClipRect) {
        const int top = VerticalOrigin();
        SetDrawClip(std::max(saved_.left, r.x1), std::max(saved_.top, r.y1 + top), std::min(saved_.right, r.x2),
                    std::min(saved_.bottom, r.y2 + top));
    }
    // Restoring through SetDrawClip brings back the DC's region and the library's clip area
    // together with gClipRect.
    ~ClipToRect() { SetDrawClip(saved_.left, saved_.top, saved_.right, saved_.bottom); }
    ClipToRect(const ClipToRect&) = delete;
    ClipToRect& operator=(const ClipToRect&) = delete;

private:
    // Must be a copy: SetDrawClip overwrites gClipRect, so a reference would lose the old clip.
    RectRecord saved_;
};

// Needs an image name and more than 8 bits of colour, or exactly 8 bits with gAdvDevelop set;
// otherwise the solid button face is drawn.
bool buttonImageUsable() {
    if (TrimBlanks(current().buttImg).empty()) return false;
    return gPelDepth > 8 || (gPelDepth == 8 && gAdvDevelop);
}

// The folders-table column of a data or image field; 0 when the folders table lacks it.
Field4 folderColumn(char prefix, std::int32_t objNum) {
    if (!gDBF.table) return 0;
    FieldNameErrorsOff quiet;
    // The field is read from the table's current record, so the table is first put on the folder's
    // record, unless it already stands there. Object 12 with prefix F then looks up the column
    // "F12".
    if (gFolderRec > 0 && d4recno(gDBF.table) != gFolderRec) d4go(gDBF.table, gFolderRec);
    return d4field(gDBF.table, std::string(1, prefix) + std::to_string(objNum));
}

}  // namespace

// On false, for a missing column or one that does not match the object, text is left unchanged.
// Kind 2 is cut to commonN[1] characters, with a negative length taken as 0; other kinds are
// formatted with the picture in commonC[0].
bool DataFieldValueText(std::string& text) {
    const ObjectRecord& o = current();
    const Field4 f = folderColumn('F', o.objNum);
    if (!FolderColumnMatches(f, o)) return false;
    const std::string picture = TrimBlanks(o.commonC[0]);
    if (DataFieldValueKind(o) == 2)
        text = TrimBlanks(FieldText(f)).substr(0, static_cast<std::size_t>(std::max(o.commonN[1], 0)));
    else
        text = FormatColumnValue(f, picture);
    return true;
}

namespace {

// The size must follow the number of rows: one row too many does not compile, and one too few
// leaves an empty entry at the end that FaceOfKind would search as well.
constexpr std::array<ObjectFace, 32> kFaces{{
    {40, "Text", DrawTextObject},
    {25, "Box", DrawBoxObject},
    {35, "Circle", DrawCircleObject},
    {10, "Data Field", DrawDataField},
    {5, "Image Field", DrawImageField},
    {1, "Video Window", DrawLiveVideoWindow},
    {2, "MPEG Video Window", DrawMediaWindow},
    {83, "Animation Window", DrawMediaWindow},
    {80, "Document Window", DrawMediaWindow},
    {15, "Goto Button", DrawButton},
    {51, "Sound Button", DrawButton},
    {60, "Video Button", DrawButton},
    {75, "Document Button", DrawButton},
    {55, "Animation Button", DrawButton},
    {85, "View Button", DrawButton},
    {90, "Print Button", DrawButton},
    {20, "Answer Button", DrawButton},
    {48, "Run Button", DrawButton},
    {45, "Quit Button", DrawButton},
    {70, "Display Mode Button", DrawButton},
    {120, "Capture Button", DrawButton},
    {100, "Data Button", DrawButton},
    {150, "Compare Button", DrawButton},
    {115, "Keypad Button", DrawButton},
    {155, "Serial Button", DrawButton},
    {185, "Menu Button", DrawButton},
    {190, "Keyboard Button", DrawButton},
    {170, "Write Button", DrawButton},
    {3, "Place Window", DrawPlaceWindow},
    {53, "Place Image Button", DrawButton},
    {54, "Place Text Button", DrawButton},
    {200, "Task Switch Button", DrawButton},
}};

}  // namespace

// Returns null for a kind that is not in the table. Otherwise the pointer refers to the static
// table and stays valid while the program runs.
const ObjectFace* FaceOfKind(int kind) {
    for (const auto& f : kFaces)
        if (f.kind == kind) return &f;
    return nullptr;
}

// ---- faces ------------------------------------------------------------------------------------

void DrawButton(const WindowRect& r) {
    const ObjectRecord& o = current();
    if (!(gPreviewing && o.objAttr == kTextureInvisible))
        DrawButtonFace(r, o.objName, colourOf(o.objBGC), colourOf(o.objFGC), o.objAttr, kButtonRaised);
    // Drawing has a side effect here: in preview, a goto button with a positive commonN[1] arms
    // its time-out, and does so again at each redraw. The link may be unset, hence the test before
    // the call.
    if (gPreviewing && o.objType == 15 && o.commonN[1] > 0 && renderLinks().armGotoTimeOut)
        renderLinks().armGotoTimeOut();
}

void DrawTextObject(const WindowRect& r) {
    const ObjectRecord& o = current();
    displayShadowedText(r.x1, r.y1, colourOf(o.objFGC), gdi::rgb(0, 0, 0), o.shadowDe, TrimBlanks(o.commonC[0]));
}

void DrawBoxObject(const WindowRect& r) {
    const ObjectRecord& o = current();
    // A bevelled box without a frame takes the solid button face with an empty caption, whatever
    // its objAttr says. Every other box is filled unless it is clear, and then framed.
    if (o.bevelWid != 0 && o.commonN[0] <= 0) {
        DrawButtonFace(r, "", colourOf(o.objBGC), colourOf(o.objFGC), kTextureSolid, kButtonRaised);
        return;
    }
    FillOrFrameRect(gDrawDC, r.x1, r.y1, r.x2, r.y2, colourOf(o.objBGC), o.objAttr != kTextureClear);
    if (o.commonN[0] != 0) DrawFrame(r, colourOf(o.objFGC), o.commonN[0], o.bevelWid, o.bevelSha);
}

void DrawCircleObject(const WindowRect& r) {
    const ObjectRecord& o = current();
    // Only the solid texture fills, whereas a box is filled with any texture but clear.
    DrawEllipse(gDrawDC, r.x1, r.y1, r.x2, r.y2, colourOf(o.objBGC), o.objAttr == kTextureSolid);
}

// Draws the label at the left and a sunken box with the folder's value in the rest of the
// rectangle. The box starts where the label ends, so a longer label leaves less room for the
// value.
void DrawDataField(const WindowRect& r) {
    const ObjectRecord& o = current();
    const std::string label = TrimBlanks(o.objName);
    const int b = o.bevelWid;
    displayShadowedText(r.x1, r.y1 + b, colourOf(o.commonN[0]), gdi::rgb(0, 0, 0), o.shadowDe, label);
    const TextSize size = measure(label);
    // Leaves about one average character between label and box: with a left edge of 10, a label 60
    // wide and an average width of 7 the box starts at 76.
    const int boxLeft = r.x1 + size.width + size.averageWidth - 1;
    const gdi::ColorRef face = colourOf(o.objBGC);
    FillOrFrameRect(gDrawDC, boxLeft, r.y1, r.x2, r.y2, face, true);
    if (b > 0)
        DrawBevel(gDrawDC, boxLeft, r.y1, r.x2, r.y2, b, ShadeColor(face, -o.bevelSha), ShadeColor(face, o.bevelSha));
    std::string text;
    // The label and the empty box are already drawn at this point; the hatch goes over them, and
    // gRestructure records that the folders table does not fit the object.
    if (!DataFieldValueText(text)) {
        DrawMissingImageMark(r);
        gRestructure = true;
        return;
    }
    // The room for the text is the box less the bevel on both sides; what does not fit is cut from
    // the end.
    displayText(boxLeft + b, r.y1 + b, colourOf(o.objFGC), FitTextToWidth(text, r.x2 - boxLeft - 2 * b));
}

void DrawImageField(const WindowRect& r) {
    const ObjectRecord& o = current();
    const Field4 column = folderColumn('P', o.objNum);
    const std::string image = column ? UpperCase(TrimBlanks(FieldText(column))) : std::string();
    bool drawn = false;
    // The image is loaded only with modAct 0 and only in preview or with gAutoShow set; in other
    // cases drawn stays false and the outline below may take its place.
    if (!image.empty() && o.modAct == 0 && (gPreviewing || gAutoShow)) {
        const auto x = static_cast<std::int16_t>(r.x1), y = static_cast<std::int16_t>(r.y1);
        // The name is already in upper case, so one comparison covers every spelling. PCX files
        // and the others go to different library calls, which both return 0 on success.
        const bool pcx = image.size() >= 3 && image.compare(image.size() - 3, 3, "PCX") == 0;
        const std::string file = dosfs::hostPath(image);
        if (pcx)
            drawn = obutil::SHOWIMG(file.c_str(), x, y, gDrawDC) == 0;
        else
            drawn = obutil::SHOWTGA(gDrawDC, x, y, 0, file.c_str(), 3) == 0;
    }
    // While editing, a field without a picture always gets an outline, so that its place can be
    // seen; in preview it needs gShowImageOutline.
    if (!drawn && (gShowImageOutline || !gPreviewing))
        DrawButtonFace(r, o.objName, colourOf(o.objBGC), colourOf(o.objBGC), kTextureClear, kButtonRaised);
    if (o.commonN[0] > 0) DrawFrame(r, colourOf(o.objFGC), o.commonN[0], o.bevelWid, o.bevelSha);
    if (!column || o.modAct == 2) DrawMissingImageMark(r);
}

void DrawLiveVideoWindow(const WindowRect& r) {
    const ObjectRecord& o = current();
    // Set on every draw, also when the overlay value is neither 0 nor 1 and nothing is painted; 0
    // stands for no open table.
    gLiveVideoRec = gSTU.table ? static_cast<std::int32_t>(d4recno(gSTU.table)) : 0;
    if (gOverlayBoard == 0) {
        DrawButtonFace(r, o.objName, colourOf(o.objBGC), colourOf(o.objFGC), kTextureClear, kButtonRaised);
    } else if (gOverlayBoard == 1) {
        // The colour key of the overlay: black, within the canvas.
        const int x1 = std::max(r.x1, 0), y1 = std::max(r.y1, 0);
        const int x2 = std::min(r.x2, CanvasWidth() - 1), y2 = std::min(r.y2, CanvasHeight() - 1);
        FillOrFrameRect(gDrawDC, x1, y1, x2, y2, gdi::rgb(0, 0, 0), true);
        // The live picture over it, only where the canvas itself is drawn (not an icon's bitmap).
        if (gCanvas && (gDrawDC == gWindowDC || gDrawDC == gBufferDC)) ShowLiveVideo(x1, y1, x2, y2);
    }
}

// Both corners are converted before the size is taken, so width and height are screen distances,
// even if the link scales. Without the link the canvas coordinates go to the board directly.
void ShowLiveVideo(int x1, int y1, int x2, int y2) {
    const int origin = VerticalOrigin();  // window rectangle to canvas coordinates
    int left = x1, top = y1 + origin, right = x2, bottom = y2 + origin;
    if (renderLinks().canvasToScreen) {
        renderLinks().canvasToScreen(left, top);
        renderLinks().canvasToScreen(right, bottom);
    }
    const auto l = static_cast<std::int16_t>(left), t = static_cast<std::int16_t>(top);
    const auto w = static_cast<std::int16_t>(right - left), h = static_cast<std::int16_t>(bottom - top);
    boards::PCV_LoadConfiguration();
    boards::PCV_ClearVideoRect(l, t, w, h);
    // Key 0 goes with the black fill that DrawLiveVideoWindow paints just before; changing one of
    // them means changing the other.
    boards::PCV_SetColorKey(0);
    boards::PCV_SaveConfiguration();
    boards::PCV_CreateWindow(l, t, w, h, 1);
    boards::PCV_EnableVideo();
}

void DrawMediaWindow(const WindowRect& r) {
    const ObjectRecord& o = current();
    // With the invisible texture DrawButtonFace draws an outline and a name while editing and
    // nothing in preview.
    DrawButtonFace(r, o.objName, colourOf(o.objBGC), colourOf(o.objBGC), kTextureInvisible, kButtonRaised);
}

void DrawPlaceWindow(const WindowRect& r) {
    const ObjectRecord& o = current();
    DrawButtonFace(r, o.objName, colourOf(o.objBGC), colourOf(o.objFGC), kTextureInvisible, kButtonRaised);
}

// Paints the face first and the caption last, so that the text lies on top. Solid gives an image
// or a bevelled face, clear an outline, and invisible an outline outside preview only. Bevel,
// caption switch and image come from the current object, not from the arguments.
void DrawButtonFace(const WindowRect& r, const std::string& caption, gdi::ColorRef face, gdi::ColorRef text,
                    int texture, int state) {
    const ObjectRecord& o = current();
    if (texture == kTextureSolid) {
        // DrawButtonImage runs only when an image is usable, and if it fails to load, the plain
        // face is drawn instead.
        if (!(buttonImageUsable() && DrawButtonImage(r, state))) {
            FillOrFrameRect(gDrawDC, r.x1, r.y1, r.x2, r.y2, face, true);
            const gdi::ColorRef light = ShadeColor(face, o.bevelSha), dark = ShadeColor(face, -o.bevelSha);
            const int w = gUseDBBevelWidth ? o.bevelWid : gButtonBevelWidth;
            // Swapping the light and dark edges makes the same face look pushed in.
            if (state == kButtonPressed)
                DrawBevel(gDrawDC, r.x1, r.y1, r.x2, r.y2, w, dark, light);
            else
                DrawBevel(gDrawDC, r.x1, r.y1, r.x2, r.y2, w, light, dark);
            // Two outlines one pixel apart look like an engraved groove. For corners 0 and 99 with
            // w = 2 and an offset of 3, d is 5: the light frame runs from 6 to 94, and the dark
            // one, drawn over it, from 5 to 93.
            const int d = w + gButtonBezelOffset;
            FillOrFrameRect(gDrawDC, r.x1 + d + 1, r.y1 + d + 1, r.x2 - d, r.y2 - d, light, false);
            FillOrFrameRect(gDrawDC, r.x1 + d, r.y1 + d, r.x2 - d - 1, r.y2 - d - 1, dark, false);
        }
    } else if (texture == kTextureClear || (texture == kTextureInvisible && !gPreviewing)) {
        // A place window (kind 3) is outlined in the face colour, the other kinds in the text
        // colour.
        FillOrFrameRect(gDrawDC, r.x1, r.y1, r.x2, r.y2, o.objType == 3 ? face : text, false);
    }
    const std::string shown = TrimBlanks(caption);
    if (o.showName != 0 && !shown.empty() && (texture != kTextureInvisible || !gPreviewing))
        DrawButtonCaption(r, shown, text);
}

bool DrawButtonImage(const WindowRect& r, int state) {
    const ObjectRecord& o = current();
    // The image is placed at its top-left corner without scaling here, so the clip keeps a larger
    // one inside the button. The guard lives until the return and covers the bevel as well.
    ClipToRect clip(r);
    const std::string name = dosfs::hostPath(TrimBlanks(o.buttImg));
    const bool drawn = obutil::SHOWTGA(gDrawDC, static_cast<std::int16_t>(r.x1), static_cast<std::int16_t>(r.y1), 0,
                                       name.c_str(), 3) == 0;
    if (drawn) {
        const int width = gUseDBBevelWidth ? o.bevelWid : gShadowBevelWidth;
        // Any state other than raised negates the shade, which turns light edges dark and dark
        // edges light.
        const int shade = state == kButtonRaised ? o.bevelSha : -o.bevelSha;
        obutil::SHADOWBEVEL(gDrawDC, static_cast<std::int16_t>(r.x1), static_cast<std::int16_t>(r.y1),
                            static_cast<std::int16_t>(r.x2), static_cast<std::int16_t>(r.y2),
                            static_cast<std::int16_t>(width), static_cast<std::int16_t>(shade));
    }
    return drawn;
}

// Tries three layouts in turn: one centred line, then single letters stacked downwards if their
// total height fits, and last one line cut to the width.
void DrawButtonCaption(const WindowRect& r, const std::string& caption, gdi::ColorRef colour) {
    const ObjectRecord& o = current();
    ClipToRect clip(r);
    const TextSize size = measure(caption);
    const int s = o.shadowDe;
    // The shadow takes s pixels to the right of the text, so they are subtracted before the
    // comparison.
    const int available = r.x2 - r.x1 - s - 1;
    const int n = static_cast<int>(caption.size());
    const int lineHeight = size.fontHeight + s;
    const gdi::ColorRef shadow = gdi::rgb(50, 50, 50);
    // With a button 20 wide and 100 high, no shadow, a font height of 16 and a four-letter caption
    // 30 wide, 30 exceeds the available 19 but 4 * 16 = 64 is within 99, so the letters are
    // stacked, starting 19 pixels below the top.
    if (size.width > available && n * lineHeight <= r.y2 - r.y1 - s - 1) {
        int y = std::max(r.y1, r.y1 + ((r.y2 - r.y1) - n * lineHeight) / 2 + 1);
        for (char c : caption) {
            const std::string one(1, c);
            const TextSize cs = measure(one);
            const int x = std::max(r.x1, r.x1 + ((r.x2 - r.x1) - (cs.width + s)) / 2 + 1);
            displayShadowedText(x, y, colour, shadow, s, one);
            y += cs.height + s;
        }
        return;
    }
    std::string line = caption;
    TextSize ls = size;
    if (size.width > available) {
        line = FitTextToWidth(caption, available);
        ls = measure(line);
    }
    // The shadow counts as part of the text when centring, and max keeps the start inside the
    // button when the text is larger than it.
    const int x = std::max(r.x1, r.x1 + ((r.x2 - r.x1) - (ls.width + s)) / 2 + 1);
    const int y = std::max(r.y1, r.y1 + ((r.y2 - r.y1) - (ls.height + s)) / 2 + 1);
    displayShadowedText(x, y, colour, shadow, s, line);
}

// ---- primitives -------------------------------------------------------------------------------

void DrawEllipse(gdi::DC* dc, int x1, int y1, int x2, int y2, gdi::ColorRef colour, bool fill) {
    if (!dc) return;
    const gdi::Pen oldPen = dc->selectPen(gdi::Pen{gdi::Pen::Solid, 1, colour});
    if (fill) {
        const gdi::Brush oldBrush = dc->selectBrush(gdi::Brush{gdi::Brush::Solid, colour});
        dc->ellipse(x1, y1, x2, y2);
        dc->selectBrush(oldBrush);
    } else {
        // In GDI an arc whose start and end points are equal is the whole ellipse; it draws the
        // outline and leaves the inside alone, which ellipse would fill with the selected brush.
        dc->arc(x1, y1, x2, y2, x1, y1, x1, y1);
    }
    dc->selectPen(oldPen);
}

void FillOrFrameRect(gdi::DC* dc, int x1, int y1, int x2, int y2, gdi::ColorRef colour, bool fill) {
    if (!dc) return;
    // Corners are inclusive here but right and bottom are exclusive in gdi::Rect, so x1 equal to
    // x2 still gives a column one pixel wide.
    const gdi::Rect rect{x1, y1, x2 + 1, y2 + 1};
    if (fill)
        dc->fillRect(rect, colour);
    else
        dc->frameRect(rect, gdi::Brush{gdi::Brush::Solid, colour});
}

void DrawLine(gdi::DC* dc, int xa, int ya, int xb, int yb, gdi::ColorRef colour) {
    if (!dc) return;
    const gdi::Pen old = dc->selectPen(gdi::Pen{gdi::Pen::Solid, 1, colour});
    dc->moveTo(xa, ya);
    // As with GDI's LineTo, the end point itself is not drawn; callers that need it pass one pixel
    // more.
    dc->lineTo(xb, yb);
    dc->selectPen(old);
}

// Draws width nested rings, each one pixel further in. Shortening the lines by i gives slanted
// joints at the top right and bottom left corners. The bottomRight lines come second and win where
// the two colours meet. A width of 0 or less draws nothing.
void DrawBevel(gdi::DC* dc, int x1, int y1, int x2, int y2, int width, gdi::ColorRef topLeft,
               gdi::ColorRef bottomRight) {
    for (int i = 0; i < width; ++i) {
        DrawLine(dc, x1, y1 + i, x2 - i, y1 + i, topLeft);
        DrawLine(dc, x1 + i, y1, x1 + i, y2 - i, topLeft);
        DrawLine(dc, x1 + i, y2 - i, x2 + 1, y2 - i, bottomRight);
        DrawLine(dc, x2 - i, y1 + i, x2 - i, y2, bottomRight);
    }
}

void DrawFrame(const WindowRect& r, gdi::ColorRef colour, int frameWidth, int bevelWidth, int bevelShade) {
    // A frame wider than the rectangle is limited to its extent, so no strip reaches past the
    // opposite edge.
    const int fw = std::min(frameWidth, r.x2 - r.x1), fh = std::min(frameWidth, r.y2 - r.y1);
    FillOrFrameRect(gDrawDC, r.x1, r.y1, r.x2, r.y1 + fh, colour, true);
    FillOrFrameRect(gDrawDC, r.x1, r.y1, r.x1 + fw, r.y2, colour, true);
    FillOrFrameRect(gDrawDC, r.x1, r.y2 - fh, r.x2, r.y2, colour, true);
    FillOrFrameRect(gDrawDC, r.x2 - fw, r.y1, r.x2, r.y2, colour, true);
    const gdi::ColorRef light = ShadeColor(colour, bevelShade), dark = ShadeColor(colour, -bevelShade);
    DrawBevel(gDrawDC, r.x1, r.y1, r.x2, r.y2, bevelWidth, light, dark);
    // The colours are reversed against the outer bevel, so the frame looks like a raised rim
    // around a sunken inside.
    DrawBevel(gDrawDC, r.x1 + fw, r.y1 + fh, r.x2 - fw, r.y2 - fh, bevelWidth, dark, light);
}

// A positive amount lightens and a negative one darkens, with each channel held within 0 to 255.
// DrawBevel callers get both edges by passing the same amount with opposite signs.
gdi::ColorRef ShadeColor(gdi::ColorRef colour, int amount) {
    const int r = gdi::redOf(colour), g = gdi::greenOf(colour), b = gdi::blueOf(colour);
    if (gPelDepth <= 8) {
        // On palette displays the step grows with the colour's distance from the grey level 100,
        // and never shrinks. White is 155 away, a factor of about 4.84, so an amount of -20
        // becomes -97 and gives 158 per channel.
        double f = std::sqrt(((r - 100.0) * (r - 100.0) + (g - 100.0) * (g - 100.0) + (b - 100.0) * (b - 100.0)) / 3.0) /
                   32.0;
        f = std::max(f, 1.0);
        amount = static_cast<int>(std::nearbyint(amount * f));
    }
    const auto channel = [amount](int c) { return std::clamp(c + amount, 0, 255); };
    const gdi::ColorRef shaded = gdi::rgb(channel(r), channel(g), channel(b));
    // The window's DC is preferred, so off-screen drawing gets the same shades as the window.
    gdi::DC* dc = gWindowDC ? gWindowDC : gDrawDC;
    return dc ? dc->nearestColor(shaded) : shaded;
}

// Drops characters from the end and measures again each time, in the current object's font. The
// result may be empty, which also ends the loop for a negative width.
std::string FitTextToWidth(const std::string& text, int width) {
    std::string t = text;
    while (!t.empty() && measure(t).width > width) t.pop_back();
    return t;
}

void DrawMissingImageMark(const WindowRect& r) {
    const gdi::ColorRef blue = gdi::rgb(0, 0, 200);
    const int w = r.x2 - r.x1, h = r.y2 - r.y1;
    // Lines at 45 degrees start every 10 pixels along the top edge and stop at the right or bottom
    // edge, whichever comes first. With w = 30 and h = 20, the line from 20,0 ends at 30,10.
    for (int i = 0; i <= w; i += 10)
        DrawLine(gDrawDC, r.x1 + i, r.y1, std::min(r.x2, r.x1 + i + h) + 1, std::min(r.y2, r.y1 + w - i) + 1, blue);
    // Starts at 10 because the line from the corner was already drawn by the first loop.
    for (int i = 10; i <= h; i += 10)
        DrawLine(gDrawDC, r.x1, r.y1 + i, std::min(r.x2, r.x1 + h - i) + 1, std::min(r.y2, r.y1 + i + w) + 1, blue);
}

