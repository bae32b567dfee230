// The bundled demo: writes a small application of our own into a folder with the file store's own
// code: two files (DEMO with two folders and three screens, TOUR with one), background and image-field
// pictures, text, boxes, a circle, data fields, an object that appears by itself, and Goto buttons with
// transitions, time-outs and a bookmark; each screen says in a few lines what it shows and how to go on.
// Usage: corvane_makedemo <output folder>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "core/navigation.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"

namespace {

// Answers every question with its default button and the save dialog with the path queued.
class DemoPrompter : public forms::Prompter {
public:
    std::deque<std::string> savePaths;
    int messageBox(const std::string& prompt, const std::string&, int flags) override {
        std::fprintf(stderr, "makedemo: message: %s\n", prompt.c_str());
        return forms::defaultAnswer(flags);
    }
    int commonDialog(forms::CommonDialogRequest& request) override {
        if (savePaths.empty()) return forms::kDialogCancel;
        request.fileName = savePaths.front();
        request.fileTitle = request.fileName.substr(request.fileName.find_last_of('/') + 1);
        savePaths.pop_front();
        return forms::kDialogOk;
    }
};

constexpr std::int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// A 16-bit top-row-first TGA: a vertical gradient from one colour to another, with a lighter band.
bool writeTga(const std::string& path, int w, int h, std::int32_t from, std::int32_t to) {
    std::vector<std::uint8_t> tga(18, 0);
    tga[2] = 2;
    tga[12] = static_cast<std::uint8_t>(w & 0xFF);
    tga[13] = static_cast<std::uint8_t>(w >> 8);
    tga[14] = static_cast<std::uint8_t>(h & 0xFF);
    tga[15] = static_cast<std::uint8_t>(h >> 8);
    tga[16] = 16;
    tga[17] = 0x20;
    tga.reserve(18 + static_cast<std::size_t>(w) * h * 2);
    for (int y = 0; y < h; ++y) {
        const auto mix = [&](int shift) {
            const int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
            return a + (b - a) * y / std::max(1, h - 1);
        };
        for (int x = 0; x < w; ++x) {
            int r = mix(0), g = mix(8), b = mix(16);
            if ((x / 32 + y / 32) % 2 == 0) {
                r = std::min(255, r + 24);
                g = std::min(255, g + 24);
                b = std::min(255, b + 24);
            }
            const std::uint16_t word = static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            tga.push_back(static_cast<std::uint8_t>(word & 0xFF));
            tga.push_back(static_cast<std::uint8_t>(word >> 8));
        }
    }
    return dosfs::writeFile(path, std::string_view(reinterpret_cast<const char*>(tga.data()), tga.size()));
}

// Removes a folder with everything in it; a missing folder is no error.
void removeTree(const std::string& folder) {
    for (const dosfs::DirEntry& e : dosfs::listDirectory(folder)) {
        const std::string path = folder + "/" + e.name;
        if (e.isDirectory)
            removeTree(path);
        else
            dosfs::removeFile(path);
    }
    dosfs::removeDirectory(folder);
}

// One object row of the demo.
struct DemoObject {
    int kind;
    std::string name;
    int x1, y1, x2, y2;
    int screen = 1;
    long folder = 0;  // 0: on that screen of every folder
    std::int32_t fgc = rgb(255, 255, 0), bgc = rgb(192, 192, 192);
    int attr = 2;  // Solid
    int level = 3;
    std::string text1 = "", text2 = "", text3 = "";  // dbCommon1C..3C
    long n1 = 0, n2 = 0, n3 = 0;      // dbCommon1N..3N
    std::string options = "";
    std::string link = "";
    long linkDelay = 0;
    int fontSize = 12, fontStyle = 0, bevel = 3, shadow = 1;
    long appearDelay = 0, appearEffect = 0;
};

long gNextNumber = 1;

void addObject(const DemoObject& o) {
    d4append_blank(gSTU.table);
    f4assign_int(gSTU.dbObjType, o.kind);
    f4assign_long(gSTU.dbObjNum, gNextNumber++);
    f4assign(gSTU.dbObjName, o.name);
    f4assign_int(gSTU.dbX1, o.x1);
    f4assign_int(gSTU.dbY1, o.y1);
    f4assign_int(gSTU.dbX2, o.x2);
    f4assign_int(gSTU.dbY2, o.y2);
    f4assign_int(gSTU.dbObjAttr, o.attr);
    f4assign_long(gSTU.dbObjFGC, o.fgc);
    f4assign_long(gSTU.dbObjBGC, o.bgc);
    f4assign_long(gSTU.dbOwnFID, o.folder);
    f4assign_int(gSTU.dbOwnScrn, o.screen);
    f4assign(gSTU.dbOptions, o.options);
    f4assign_int(gSTU.dbLevel, o.level);
    f4assign(gSTU.dbLinkButt, o.link);
    f4assign_long(gSTU.dbLinkDel, o.linkDelay);
    f4assign_int(gSTU.dbClickOK, 1);
    f4assign_int(gSTU.dbShowName, 1);
    f4assign(gSTU.dbFntName, "Arial");
    f4assign_int(gSTU.dbFntSize, o.fontSize);
    f4assign_int(gSTU.dbFntStyle, o.fontStyle);
    f4assign_int(gSTU.dbBevelWid, o.bevel);
    f4assign_int(gSTU.dbBevelSha, 60);
    f4assign_int(gSTU.dbShadowDe, o.shadow);
    f4assign_long(gSTU.dbDrawDel, o.appearDelay);
    f4assign_int(gSTU.dbDrawFade, static_cast<int>(o.appearEffect));
    f4assign_long(gSTU.dbDrawSpee, 3);
    f4assign_long(gSTU.dbEraseSpe, 1);
    f4assign(gSTU.dbCommon1C, o.text1);
    f4assign(gSTU.dbCommon2C, o.text2);
    f4assign(gSTU.dbCommon3C, o.text3);
    f4assign_long(gSTU.dbCommon1N, o.n1);
    f4assign_long(gSTU.dbCommon2N, o.n2);
    f4assign_long(gSTU.dbCommon3N, o.n3);
    d4flush(gSTU.table);
    gStuChanged = true;
    if (o.kind == kDataFieldKind || o.kind == kImageFieldKind) gRestructure = true;
}

void setBackground(long folder, int screen, const std::string& background) {
    d4append_blank(gSCR.table);
    f4assign_long(gSCR.dbOwnFID, folder);
    f4assign_int(gSCR.dbOwnScrn, screen);
    f4assign_long(gSCR.dbIconID, 0);
    f4assign_int(gSCR.dbFlag, 0);
    f4assign_int(gSCR.dbRegen, 1);
    f4assign(gSCR.dbBackGrnd, background);
    d4flush(gSCR.table);
    gScrChanged = true;
}

void nameFolder(long row, const std::string& name) {
    d4go(gDBF.table, row);
    f4assign(gDBF.dbGotoFID, name);
    d4flush(gDBF.table);
    gDbfChanged = true;
}

void setFolderText(long row, const std::string& column, const std::string& value) {
    d4go(gDBF.table, row);
    if (const Field4 f = d4field(gDBF.table, column)) f4assign(f, value);
    d4flush(gDBF.table);
    gDbfChanged = true;
}

bool save(DemoPrompter& prompter, const std::string& stu) {
    if (!gFileSaved) prompter.savePaths.push_back(stu);
    return SaveFile();
}

// Goto button defaults: a solid grey button with a yellow caption.
DemoObject gotoButton(const std::string& name, int x, int y, int screen, const std::string& file,
                      const std::string& folder, const std::string& target, int effect, int speed, long timeOut = 0) {
    DemoObject o{15, name, x, y, x + 139, y + 33, screen};
    o.text1 = file;
    o.text2 = folder;
    o.text3 = target;
    o.n1 = speed;
    o.n2 = timeOut;
    o.n3 = effect;
    o.bgc = rgb(64, 64, 160);
    o.fontStyle = 1;
    return o;
}

DemoObject text(const std::string& words, int x, int y, int screen, int size, std::int32_t colour, long folder = 0) {
    DemoObject o{40, "", x, y, x + static_cast<int>(words.size()) * size * 2 / 3, y + size * 2, screen, folder};
    o.text1 = words;
    o.fgc = colour;
    o.fontSize = size;
    o.fontStyle = 1;
    o.shadow = 2;
    o.level = 5;
    return o;
}

// Lines that tell a newcomer what the screen shows and how to go on, one below the other from y
// (each at most the 50 characters of a text object's text).
void addGuide(const std::vector<std::string>& lines, int x, int y, int screen) {
    for (const std::string& line : lines) {
        DemoObject o = text(line, x, y, screen, 10, rgb(230, 230, 230));
        o.x2 = 600;  // room for the whole line in its bold face
        o.shadow = 1;
        addObject(o);
        y += 20;
    }
}

bool makeDemoFile(DemoPrompter& prompter, const std::string& out) {
    NewFile();
    if (!gFileOpen) return false;
    gScreenCount = 3;
    AddFolder(true, false);
    nameFolder(1, "WELCOME");
    nameFolder(2, "TOUR");

    // Backgrounds belong to a folder's screen.
    for (long folder : {1L, 2L}) {
        setBackground(folder, 1, folder == 1 ? ".\\BACK1.TGA" : ".\\BACK2.TGA");
        setBackground(folder, 2, ".\\BACK2.TGA");
        setBackground(folder, 3, "COLOR " + std::to_string(rgb(0, 64, 96)));
    }

    // Screen 1 of every folder: a title, a framed box, the folder's data fields and image field.
    addObject(text("Corvane", 40, 30, 1, 28, rgb(255, 255, 255)));
    DemoObject box{25, "", 30, 110, 330, 300, 1};
    box.bgc = rgb(0, 0, 80);
    box.fgc = rgb(255, 255, 0);
    box.n1 = 3;
    box.bevel = 0;
    box.level = 2;
    addObject(box);
    DemoObject title{10, "Title", 45, 130, 315, 156, 1};
    title.options = "2";
    title.n1 = rgb(255, 255, 0);
    title.n2 = 18;
    title.fgc = rgb(0, 0, 0);
    title.bgc = rgb(255, 255, 255);
    title.fontSize = 10;
    addObject(title);
    DemoObject about = title;
    about.name = "About";
    about.y1 = 170;
    about.y2 = 196;
    about.n2 = 24;
    addObject(about);
    DemoObject picture{5, "Picture", 380, 110, 579, 259, 1};
    picture.options = "1";
    picture.bgc = rgb(255, 255, 0);
    picture.fgc = rgb(128, 128, 128);
    picture.bevel = 0;
    addObject(picture);
    DemoObject ring{35, "", 520, 20, 600, 90, 1};
    ring.bgc = rgb(255, 128, 0);
    addObject(ring);
    addObject(gotoButton("Next Screen", 30, 400, 1, "", "", "<NEXT>", 7, 2));
    addObject(gotoButton("Next Folder", 180, 400, 1, "", "<NEXT>", "1", 13, 2));
    addObject(gotoButton("The Tour", 330, 400, 1, "TOUR", "", "1", 25, 1));
    // The first screen moves on by itself after 20 seconds.
    addObject(gotoButton("Auto", 480, 400, 1, "", "", "2", 23, 1, 20000));
    addObject(text("Welcome to the demo", 40, 80, 1, 12, rgb(255, 255, 0), 1));
    addObject(text("The second folder", 40, 80, 1, 12, rgb(0, 255, 255), 2));
    addGuide({"Click a button below to move on. The arrows",
              "of the status line step through screens and",
              "folders. Application > Preview shows the demo",
              "full screen; Escape brings you back here."},
             40, 318, 1);

    // Screen 2: a box that appears after a second, a curtain back, and a bookmarking Goto.
    addObject(text("Screen two", 40, 30, 2, 24, rgb(255, 255, 255)));
    DemoObject late{25, "", 200, 150, 440, 300, 2};
    late.bgc = rgb(160, 0, 0);
    late.fgc = rgb(255, 255, 255);
    late.n1 = 2;
    late.bevel = 0;
    late.appearDelay = 1000;
    late.appearEffect = 24;
    addObject(late);
    addObject(gotoButton("Back", 40, 400, 2, "", "", "<PREVIOUS>", 14, 2));
    DemoObject mark = gotoButton("Last Screen", 200, 400, 2, "", "", "3", 3, 1);
    mark.options = "1";
    addObject(mark);
    addGuide({"Presented, the red box appears after a second.",
              "Last Screen remembers this screen on its way",
              "to screen three."},
             40, 318, 2);

    // Screen 3: back to the bookmark, and a time-out that returns to the start.
    addObject(text("Screen three", 40, 30, 3, 24, rgb(255, 255, 255)));
    addObject(gotoButton("Return", 40, 400, 3, "", "", "", 10, 2));
    addObject(gotoButton("Start", 200, 400, 3, "", "<FIRST>", "1", 16, 1, 15000));
    addGuide({"Return goes back to the screen that Last",
              "Screen remembered. Start goes to the first",
              "folder; presented, this screen moves on to it",
              "by itself after 15 seconds."},
             40, 100, 3);

    if (!save(prompter, out + "/DEMO.STU")) return false;
    setFolderText(1, "F3", "Welcome");
    setFolderText(1, "F4", "Folders and screens");
    setFolderText(1, "P5", "PIC1.TGA");
    setFolderText(2, "F3", "The tour");
    setFolderText(2, "F4", "A second folder");
    setFolderText(2, "P5", "PIC2.TGA");
    return save(prompter, out + "/DEMO.STU");
}

bool makeTourFile(DemoPrompter& prompter, const std::string& out) {
    NewFile();
    if (!gFileOpen) return false;
    gScreenCount = 1;
    nameFolder(1, "TOUR");
    setBackground(1, 1, ".\\BACK1.TGA");
    addObject(text("Another file", 40, 30, 1, 24, rgb(255, 255, 255)));
    DemoObject box{25, "", 100, 120, 540, 360, 1};
    box.bgc = rgb(0, 96, 0);
    box.fgc = rgb(255, 255, 255);
    box.n1 = 4;
    box.bevel = 0;
    addObject(box);
    addObject(gotoButton("Home", 40, 400, 1, "DEMO", "WELCOME", "1", 19, 1, 12000));
    addGuide({"A second file beside the first. Home goes",
              "back to the demo; presented, this screen",
              "does so by itself after 12 seconds."},
             120, 140, 1);
    return save(prompter, out + "/TOUR.STU");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::string out = argv[1];
    if (out.empty() || out[0] != '/') out = dosfs::currentHostDirectory() + "/" + out;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    const std::string setup = out + "/.setup";
    removeTree(out);
    // The settings the file store reads while it writes the demo (no screen icons), as the ob.ini of a
    // program directory of its own.
    if (!dosfs::makeDirectories(setup + "/config/corvane") ||
        !dosfs::writeFile(setup + "/ob.ini", "[Misc]\r\nUseIcons=0\r\n")) {
        std::fprintf(stderr, "makedemo: cannot write into %s\n", out.c_str());
        return 1;
    }
    dosfs::setProgramDirectory(setup);
    ::setenv("XDG_CONFIG_HOME", (setup + "/config").c_str(), 1);
    ::setenv("CORVANE_INI", (setup + "/no-corvane.ini").c_str(), 1);
    SetSettingsFatalHook([] {});
    DemoPrompter prompter;
    forms::setPrompter(&prompter);
    dosfs::changeDirectory(out);
    gDbHandle = d4init_v();
    code4exclusive(gDbHandle, 1);

    bool ok = writeTga(out + "/BACK1.TGA", 640, 480, rgb(0, 40, 120), rgb(0, 10, 30)) &&
              writeTga(out + "/BACK2.TGA", 640, 480, rgb(80, 0, 80), rgb(10, 0, 20)) &&
              writeTga(out + "/PIC1.TGA", 200, 150, rgb(255, 200, 0), rgb(200, 60, 0)) &&
              writeTga(out + "/PIC2.TGA", 200, 150, rgb(0, 200, 255), rgb(0, 60, 160));
    ok = ok && makeTourFile(prompter, out);
    gNextNumber = 1;
    ok = ok && makeDemoFile(prompter, out);
    if (gFileOpen) {
        ClearChangeFlags();
        CloseFile();
    }
    d4initUndo(gDbHandle);
    ok = ok && dosfs::writeFile(out + "/DEMO.app",
                                "OB Windows Application File Version 4.0\r\nFile:  DEMO\r\nFolder:  WELCOME\r\n"
                                "Screen:  1\r\n");
    removeTree(setup);
    if (!ok) {
        std::fprintf(stderr, "makedemo: the demo could not be written\n");
        return 1;
    }
    return 0;
}
