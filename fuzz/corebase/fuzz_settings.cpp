// Fuzzes the typed settings readers: the input is an ob.ini and a file's .FIN (two parts), read as
// start-up and the opening of a file read them. Every value then lies in its type's range, texts fit
// their buffers, and what Save writes to a .FIN reads back as the values that were held.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/settings.h"
#include "core/base/globals.h"
#include "fuzz/support/answering_prompter.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/dosfs/dosfs.h"

namespace {

namespace fs = fuzzsupport::fs;

fuzzsupport::AnsweringPrompter gAnswers;

// The keys that WriteFileSettings writes, as they are held.
struct Written {
    std::vector<std::string> paths;
    int gridCol, gridRow, useIcons, lastScreen;
    bool snapCol, snapRow, autoName, outline;
    std::int32_t deskColor;
    std::string deskImage;
    bool operator==(const Written&) const = default;
};

std::vector<std::string*> pathGlobals() {
    return {&gImageSavePath, &gFLIPath, &gTGAPath, &gWAVPath, &gTXTPath, &gEXEPath, &gMPGPath, &gIMGPath};
}

Written held() {
    // Beside a desk image the colour is not saved.
    Written w{{}, gGridColWidth, gGridRowHeight, gUseIcons, gScreenCount, gSnapToCol, gSnapToRow,
              gImageAutoName, gShowImageOutline, gDeskImage.empty() ? gDeskColor : 0, gDeskImage};
    for (const std::string* p : pathGlobals()) w.paths.push_back(*p);
    return w;
}

std::string describe(const Written& w) {
    std::string text;
    for (const std::string& p : w.paths) text += "[" + p + "] ";
    for (long v : {long(w.gridCol), long(w.gridRow), long(w.useIcons), long(w.lastScreen), long(w.snapCol),
                   long(w.snapRow), long(w.autoName), long(w.outline), long(w.deskColor)})
        text += std::to_string(v) + " ";
    return text + "[" + w.deskImage + "]";
}

// Values no reader gives, so that a key that is not read back shows.
void scramble() {
    for (std::string* p : pathGlobals()) *p = "scrambled";
    gGridColWidth = gGridRowHeight = gUseIcons = gScreenCount = -12345;
    gSnapToCol = !gSnapToCol;
    gSnapToRow = !gSnapToRow;
    gImageAutoName = !gImageAutoName;
    gShowImageOutline = !gShowImageOutline;
    gDeskColor = 0x7EADBEEF;
}

// A text the profile format cannot hold unchanged: a value in one pair of quotes loses them when read, one
// that ends in a blank (a longer value cut to its buffer) loses the blank, and one with a carriage return (a
// lone one inside a line is part of the value) is refused by the writer.
bool unwritable(const std::string& text) {
    if (text.empty()) return false;
    const bool quoted = text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
    const bool blankEnd = text.back() == ' ' || text.back() == '\t';
    return quoted || blankEnd || text.find('\r') != std::string::npos;
}

using fuzzsupport::require;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The scratch folder is drive C: and, while an input runs, the current directory, so that the default
    // of the path keys (the current directory) is the short "C:\".
    const fs::path& folder = fuzzsupport::scratchFolder("settings");
    fuzzsupport::startFolder();
    dosfs::setDrive('C', folder.string());
    dosfs::setProgramDirectory(folder.string());
    forms::setPrompter(&gAnswers);
    SetSettingsFatalHook([] { std::abort(); });  // ob.ini is always there
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = fuzzsupport::scratchFolder("settings");
    struct BackToStart {
        ~BackToStart() { dosfs::changeDirectory(fuzzsupport::startFolder().string()); }
    } back;
    dosfs::changeDirectory("C:\\");
    const auto parts = fuzzsupport::splitParts(std::string_view(reinterpret_cast<const char*>(data), size), 2);
    fuzzsupport::emptyFolder(folder);
    fuzzsupport::writeFile(folder / "ob.ini", parts[0]);
    fuzzsupport::writeFile(folder / "DEMO.FIN", parts[1]);

    // Start-up: the global settings, then the file state reset (which clears the desk image).
    gFontStyle = 1;
    gDigitalVideoBoard = gOverlayBoard = gScanner = 0;
    gAnswers.messages = 0;
    require(LoadGlobalSettings(), "ob.ini is found");
    require(gAnswers.messages <= 3, "at most one message per choice key");
    gDeskImage.clear();
    require(gDigitalVideoBoard >= 0 && gDigitalVideoBoard <= 2 && gOverlayBoard >= 0 && gOverlayBoard <= 3 &&
                gScanner == 0,
            "every choice is one of its list");
    require(gBackgroundPath.size() <= 63 && gIconPath.size() <= 63, "global paths fit their buffer");

    // Opening the file DEMO: its .FIN over the values from ob.ini.
    gFileDir = "C:\\";
    gFileName = "DEMO";
    gScreenCount = 0;
    LoadFileSettings();
    require(gFontStyle >= 1 && gFontStyle <= 3, "the font style is bold, italic or both");
    for (const std::string* p : pathGlobals()) require(p->size() <= 49, "per-file paths fit their buffer");
    require(gFontName.size() <= 49, "the font name fits its buffer");

    // Save as AGAIN, then open AGAIN: the written keys come back as they were held.
    for (const std::string* p : pathGlobals())
        if (unwritable(*p)) return 0;
    if (unwritable(gDeskImage)) return 0;
    gFileName = "AGAIN";
    WriteFileSettings();
    const Written before = held();
    scramble();
    LoadFileSettings();
    if (held() != before) std::fprintf(stderr, "held:      %s\nread back: %s\n", describe(before).c_str(), describe(held()).c_str());
    require(held() == before, "a saved .FIN reads back as the values held");
    return 0;
}
