// Shared set-up of the canvas tests: a fresh temp folder per test case (made current), the 640 x 480,
// 16-bit canvas made the current one, drawing through the image library of this build, and the work
// file set opened at its first folder and closed again.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/forms/canvas.h"
#include "platform/gdi/surface.h"

// One objects-table row.
struct TestObject {
    int kind = 25;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int level = 3;
    int attr = 2;  // Solid
    gdi::ColorRef fgc = 0, bgc = 0;
    std::string name;
    long owner = 0;
    int screen = 1;
    std::string options;
    int modAct = 0;
    int showName = 1;
    int bevelWid = 0, bevelShade = 0, shadow = 0;
    std::string common1C;
    long common1N = 0, common2N = 0, common3N = 0;
    long objNum = 0;  // 0: the row's position
    long drawDel = 0, drawFade = 0, eraseDel = 0;
    std::string buttImg;
    std::string link;  // the button linked to, after linkDelay
    long linkDelay = 0;
    std::string common2C, common3C;
    int clickOK = 1;
};

// Appends o to the objects table as object number num (in Arial 10, drawn and erased at speed 1);
// returns its record number.
long AppendTestObject(const TestObject& o, long num);

// <temp>/<prefix>-<pid>/<suite>_<case>, emptied and made the current directory.
std::filesystem::path MakeTestCaseFolder(const std::string& prefix);
// A 640 x 480 canvas at 16 bits, with gCanvas and its two drawing surfaces set to it.
std::unique_ptr<forms::Canvas> MakeCurrentCanvas();
// A database context and the objects table of a new work file set "T" in dir, made the current file
// (no folder, no screen yet); false when the table cannot be made.
bool OpenWorkObjectsTable(const std::filesystem::path& dir);
// The folders and screens tables of the work file set made and the file opened at folder 1 ("FOLDER1"),
// screen 1 of screens.
void OpenWorkFolders(int screens);
// The database context and the work file set closed, the canvas released and the test case's folder
// removed (the temp folder made current).
void CloseWorkFileSet(std::unique_ptr<forms::Canvas>& canvas, const std::filesystem::path& dir);
