// The scratch side of the benchmarks: folders of their own removed after the run, the program's
// start-up on a file set there, rows of the objects table and 16-bit TGA pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/forms/msgbox.h"
#include "platform/gdi/surface.h"

namespace benchsupport {

// The offscreen Qt application of the benchmark program called name, made once.
void StartApplication(const char* name);

// A new, empty folder <temp>/<label>-<process id>, removed when the program ends or by RunBenchmarks.
std::filesystem::path ScratchFolder(const std::string& label);

// Settings read from dir/config (an ob.ini without screen icons) instead of the user's.
void UseScratchSettings(const std::filesystem::path& dir);

// Runs the benchmarks chosen on the command line, then thenRun where given, removes the scratch folders
// and ends the program at once (without the static destructors of Qt and the image library).
[[noreturn]] void RunBenchmarks(int argc, char** argv, const std::function<void()>& thenRun = {});

// A program that opens and saves file sets in a scratch folder labelled label: the application, the
// scratch settings, no fatal end and no program end, the prompter, the folder as current directory and
// the database engine, exclusive. Returns the folder.
std::filesystem::path StartFileSetProgram(const char* name, const std::string& label, forms::Prompter* prompter);

// A prompter that answers every message No.
class SilentPrompter : public forms::Prompter {
public:
    int messageBox(const std::string&, const std::string&, int) override { return forms::IDNO; }
};

// The database engine, exclusive, and the objects table of the work set dir/name.
void OpenWorkObjects(const std::filesystem::path& dir, const std::string& name);

// After the objects: the folders and screens tables of the work set, and the file open on folder 1 at
// screen 1 of one; background, where given, is that screen's row's background.
void OpenWorkFileAtFirstScreen(const std::string& background = "");

// One row appended to the objects table, numbered by its record and captioned in Arial.
struct ObjectRow {
    int kind = 0;
    int x = 0, y = 0, w = 0, h = 0;  // the rectangle's corner and size
    int level = 1;
    std::string name{};
    std::string text{};  // dbCommon1C: a text's caption
    long owner = 0;    // 0: Global
    int screen = 1;
    int attr = 2;
    gdi::ColorRef fore = gdi::rgb(255, 255, 0);
    gdi::ColorRef back = gdi::rgb(40, 90, 160);
    bool clickable = false;
    int fontSize = 10;
    int bevelShade = 0;
    int shadowDepth = 0;
    long frame = 0;  // dbCommon1N: a box's frame width
};
void AppendObject(const ObjectRow& row);

// A w x h TGA of 16-bit pixels, top row first, the pixel at (x, y) being word(x, y).
void WriteTga16(const std::filesystem::path& file, int w, int h, const std::function<std::uint16_t(int x, int y)>& word);

}  // namespace benchsupport
