// The renderer tests' canvas, file set and pixel helpers.
#include "render_fixture.h"


#include <fstream>

#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/dc.h"
#include "present/render.h"
#include "present/tests/canvas_setup.h"
#include "core/tools.h"

namespace fs = std::filesystem;

// Sets up and clears the state each renderer test runs on, and gives the tests ways to add content
// and read pixels back. SetUp assigns the global settings the drawing code reads, since globals
// outlive a test, and opens an objects table in the test's own folder, which is also mapped as
// drive R:. A test adds its objects first, then calls OpenFileSet, and only then writes folder
// values or backgrounds, because those go into tables that OpenFileSet opens. The image writers
// put single-colour pictures into the same folder, where plain background names are looked up.
void RenderTest::SetUp() {
    dir = MakeTestCaseFolder("corvane-render");
    InitButtonKinds();
    canvas = MakeCurrentCanvas();

    gDeskColor = static_cast<std::int32_t>(gdi::rgb(0, 128, 0));
    gDeskImage.clear();
    dosfs::setDrive('R', dir.string());
    gBackgroundPath = "R:";
    gButtonBevelWidth = 3;
    gButtonBezelOffset = 4;
    gShadowBevelWidth = 7;
    gUseDBBevelWidth = false;
    gShowImageOutline = true;
    gAdvDevelop = false;
    gAutoShow = true;
    gOverlayBoard = 0;
    gGridColWidth = gGridRowHeight = 40;
    gGridVisible = false;
    gPreviewing = false;
    gDataEntry = false;
    gEditMode = 2;
    gRestructure = false;
    gUseIcons = 0;
    gExcludeRect = RectRecord{};
    gNextEffect = gNextSpeed = 0;

    // If this fails, GoogleTest skips the test body but still runs TearDown.
    ASSERT_TRUE(OpenWorkObjectsTable(dir));
}

void RenderTest::TearDown() {
    // The timers belong to a form that outlives the test, so one left armed would carry over into
    // the next test.
    frmTools().tmrTimeOut.setEnabled(false);
    frmTools().tmrDisplayEffect.setEnabled(false);
    CloseWorkFileSet(canvas, dir);
    // Undoes UseDepth, as the display is shared by all tests in the process.
    gdi::Display::instance().configure(640, 480, 16);
}

long RenderTest::AddObject(const TestObject& o) {
    // An objNum of 0 asks for the next free number. The counter advances in both cases, so if the
    // first object brings its own number 7, the next automatic one gets 2.
    const long num = o.objNum ? o.objNum : nextObjNum;
    ++nextObjNum;
    return AppendTestObject(o, num);
}

void RenderTest::OpenFileSet() { OpenWorkFolders(1); }

void RenderTest::SetBackground(const std::string& background, long folder, int screen) {
    // Each call appends a row and replaces none, so a test calls this once per folder and screen.
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_EQ(d4append_blank(gSCR.table), 0);
    f4assign_long(gSCR.dbOwnFID, folder);
    f4assign_int(gSCR.dbOwnScrn, screen);
    f4assign(gSCR.dbBackGrnd, background);
    d4flush(gSCR.table);
}

void RenderTest::SetFolderValue(const std::string& column, const std::string& value) {
    // Record 1 stays the current folder row after the call.
    d4go(gDBF.table, 1);
    f4assign(d4field(gDBF.table, column), value);
    d4flush(gDBF.table);
}

void RenderTest::SetFolderNumber(const std::string& column, double value) {
    d4go(gDBF.table, 1);
    f4assign_double(d4field(gDBF.table, column), value);
    d4flush(gDBF.table);
}

std::string RenderTest::WriteTga(const std::string& name, int w, int h, gdi::ColorRef colour) {
    std::vector<std::uint8_t> tga(18, 0);
    tga[2] = 2;
    // Sizes are stored low byte first: a width of 640 becomes 0x80, 0x02.
    tga[12] = static_cast<std::uint8_t>(w & 0xFF);
    tga[13] = static_cast<std::uint8_t>(w >> 8);
    tga[14] = static_cast<std::uint8_t>(h & 0xFF);
    tga[15] = static_cast<std::uint8_t>(h >> 8);
    tga[16] = 16;
    // Bit 5 puts the first row at the top; without it a TGA is read from the bottom row up.
    tga[17] = 0x20;
    // Packs five bits per channel, so the low three bits of each are lost. Pure red becomes 31 <<
    // 10 = 0x7C00 and is stored as 00 7C.
    const std::uint16_t word = static_cast<std::uint16_t>(((gdi::redOf(colour) >> 3) << 10) |
                                                          ((gdi::greenOf(colour) >> 3) << 5) | (gdi::blueOf(colour) >> 3));
    for (int i = 0; i < w * h; ++i) {
        tga.push_back(static_cast<std::uint8_t>(word & 0xFF));
        tga.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    const fs::path p = dir / name;
    // Opening truncates a file of the same name, so a test can replace a picture. The temporary
    // stream closes at the end of the statement, before the path is used.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
    return p.string();
}

std::string RenderTest::WriteTga8(const std::string& name, int w, int h, gdi::ColorRef colour) {
    std::vector<std::uint8_t> tga(18, 0);
    tga[1] = 1;
    tga[2] = 1;
    tga[6] = 1;  // 256 map entries
    tga[7] = 24;
    tga[12] = static_cast<std::uint8_t>(w & 0xFF);
    tga[13] = static_cast<std::uint8_t>(w >> 8);
    tga[14] = static_cast<std::uint8_t>(h & 0xFF);
    tga[15] = static_cast<std::uint8_t>(h >> 8);
    tga[16] = 8;
    tga[17] = 0x20;
    for (int i = 0; i < 256; ++i) {
        // The other entries are black, so a reader that takes the wrong index shows up in the
        // pixels.
        const gdi::ColorRef c = i == 1 ? colour : 0;
        tga.push_back(static_cast<std::uint8_t>(gdi::blueOf(c)));
        tga.push_back(static_cast<std::uint8_t>(gdi::greenOf(c)));
        tga.push_back(static_cast<std::uint8_t>(gdi::redOf(c)));
    }
    tga.insert(tga.end(), static_cast<std::size_t>(w) * h, 1);
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
    return p.string();
}

std::string RenderTest::WritePcx(const std::string& name, int w, int h, gdi::ColorRef colour) {
    std::vector<std::uint8_t> pcx(128, 0);
    pcx[0] = 10;  // manufacturer
    pcx[1] = 5;   // version
    pcx[2] = 1;   // run-length encoded
    pcx[3] = 8;   // bits per plane
    // PCX stores the last column and row, not the size: a width of 64 is written as 63.
    pcx[8] = static_cast<std::uint8_t>((w - 1) & 0xFF);
    pcx[9] = static_cast<std::uint8_t>((w - 1) >> 8);
    pcx[10] = static_cast<std::uint8_t>((h - 1) & 0xFF);
    pcx[11] = static_cast<std::uint8_t>((h - 1) >> 8);
    pcx[12] = pcx[14] = 72;
    pcx[65] = 3;  // planes: red, green, blue
    // Rounds up to an even byte count, as PCX requires: 5 becomes 6 and 8 stays 8.
    const int bytesPerLine = (w + 1) & ~1;
    pcx[66] = static_cast<std::uint8_t>(bytesPerLine & 0xFF);
    pcx[67] = static_cast<std::uint8_t>(bytesPerLine >> 8);
    pcx[68] = 1;
    const std::uint8_t planes[3] = {static_cast<std::uint8_t>(gdi::redOf(colour)),
                                    static_cast<std::uint8_t>(gdi::greenOf(colour)),
                                    static_cast<std::uint8_t>(gdi::blueOf(colour))};
    for (int y = 0; y < h; ++y)
        for (std::uint8_t v : planes)
            for (int x = 0; x < bytesPerLine; ++x) {
                // A byte with both top bits set is read as a run length, so a plain 255 would be
                // mistaken for one. Writing each value as a run of one avoids that.
                pcx.push_back(0xC1);  // a run of one
                pcx.push_back(v);
            }
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(pcx.data()), static_cast<std::streamsize>(pcx.size()));
    return p.string();
}

// The depth is changed before the surfaces are created, and the canvas globals are read last so
// that the pixel helpers see the new surfaces. Call it before drawing anything the test wants to
// check.
void RenderTest::UseDepth(int depth) {
    gdi::Display::instance().configure(640, 480, depth);
    gdi::Display::instance().resetSystemPalette();
    obutil::SETPELDEPTH(0);
    gPelDepth = depth;
    canvas->createSurfaces();
    ReadCanvasSurfaces();
}

gdi::ColorRef RenderTest::Window(int x, int y) const { return gWindowDC->getPixel(x, y); }
gdi::ColorRef RenderTest::Buffer(int x, int y) const { return gBufferDC->getPixel(x, y); }
// Expected colours pass through here because a pixel read back at 16 or 8 bits need not equal the
// colour asked for.
gdi::ColorRef RenderTest::Shown(gdi::ColorRef c) const { return gWindowDC->nearestColor(c); }

int RenderTest::CountWindow(int x1, int y1, int x2, int y2, gdi::ColorRef c) const {
    const gdi::ColorRef shown = Shown(c);
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (Window(x, y) == shown) ++n;
    return n;
}

std::vector<std::uint8_t> RenderTest::WindowBytes() const {
    const gdi::Surface& s = gWindowDC->surface();
    // Copies whole rows including any padding up to the stride, so two captures compare only at
    // the same size and depth.
    return {s.bits(), s.bits() + static_cast<std::size_t>(s.stride()) * s.height()};
}

std::vector<std::uint8_t> RenderTest::BufferBytes() const {
    const gdi::Surface& s = gBufferDC->surface();
    return {s.bits(), s.bits() + static_cast<std::size_t>(s.stride()) * s.height()};
}
