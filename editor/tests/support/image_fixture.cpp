// The chooser, icon and image tests' fixture.
#include "image_fixture.h"

#include <cstdio>
#include <filesystem>
#include <regex>

#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "editor/images/acquire.h"
#include "editor/screens/frmScreens.h"
#include "platform/boards/capture.h"
#include "platform/xbase/kit.h"

namespace fs = std::filesystem;

namespace {

// Gives what the command wrote to standard output, read in pieces so that long lines survive. The
// exit status is dropped: a failed command shows only as missing output.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    ::pclose(p);
    return out;
}

}  // namespace

int FilePrompter::messageBox(const std::string& prompt, const std::string&, int f) {
    prompts.push_back(prompt);
    flags.push_back(f);
    if (answers.empty()) return forms::defaultAnswer(f);
    const int a = answers.front();
    answers.pop_front();
    return a;
}

int FilePrompter::commonDialog(forms::CommonDialogRequest& request) {
    // The request is copied before the answer is filled in, so tests see what the dialog asked
    // for, such as "*.WAV", and not the path handed back.
    dialogs.push_back(request);
    if (paths.empty()) return forms::kDialogCancel;
    request.fileName = paths.front();
    request.fileTitle = fs::path(request.fileName).filename().string();
    paths.pop_front();
    return forms::kDialogOk;
}

bool FilePrompter::asked(const std::string& prompt) const {
    for (const std::string& p : prompts)
        if (p == prompt) return true;
    return false;
}

bool ImageTest::HavePeers() {
    // The shell returns 0 only when both programs are found, because && stops at the first one
    // missing.
    return std::system("command -v convert >/dev/null 2>&1 && command -v identify >/dev/null 2>&1") == 0;
}

void ImageTest::SetUp() {
    EditorTest::SetUp();
    // Replaces the prompter that EditorTest::SetUp has just installed, so this must follow it.
    // TearDown undoes the two in reverse order.
    previous_ = forms::setPrompter(&files);
    gProgramDir = dir.string();
    gIconPath = dir.string();
    gImageSavePath = dir.string();
    gIMGPath = dir.string();
    gLastIconFile = 0;
    gLastImageFile = 0;
    gImageAutoName = true;
    gKeepAspect = false;
    gUseIcons = 1;
    gOverlayBoard = 0;
    gScreensMode.clear();
    gDialogResult = 0;
    InitColorNames();
    // copy_file throws if the target already exists, so dir must not hold a default.pal yet.
    fs::copy_file(fs::path(CORVANE_BIN_DIR) / "default.pal", dir / "default.pal");
}

void ImageTest::TearDown() {
    SetScreensChooserOpener({});
    imageLinks() = ImageLinks{};
    boards::resetCaptureBoard();
    forms::setPrompter(previous_);
    EditorTest::TearDown();
}

long ImageTest::AddFolderRow(const std::string& name) {
    long highest = 0;
    const long row = d4recno(gDBF.table);
    // Without a tag the rows come in record order, so the scan does not depend on an index. The
    // tag is not selected again afterwards.
    d4tag_select(gDBF.table, 0);
    for (int rc = d4top(gDBF.table); rc == r4success && !d4eof(gDBF.table); rc = d4skip(gDBF.table, 1))
        highest = std::max(highest, f4long(gDBF.dbOwnFID));
    EXPECT_EQ(d4append_blank(gDBF.table), 0);
    // With 3 as the highest id the new folder gets 4; in an empty table it gets 1.
    f4assign_long(gDBF.dbOwnFID, highest + 1);
    f4assign(gDBF.dbGotoFID, name);
    d4flush(gDBF.table);
    // The count held from before the append no longer fits, so it is reset.
    gViewFolderCount = -1;
    if (row >= 1) d4go(gDBF.table, row);
    return highest + 1;
}

bool ImageTest::Convert(const std::string& arguments, const std::string& out) const {
    // The output name is quoted, but the arguments are left for the shell to split, so a path with
    // spaces must bring its own quotes.
    const std::string command = "convert " + arguments + " '" + out + "' 2>/dev/null";
    // The file is checked as well as the status, since convert can succeed and still write
    // numbered files in place of the name asked for.
    return std::system(command.c_str()) == 0 && fs::exists(out);
}

std::string ImageTest::Identify(const std::string& path) const {
    std::string out = run("identify -format '%m %w %h %z' '" + path + "' 2>/dev/null");
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string ImageTest::Geometry(const std::string& path) const {
    const std::string all = Identify(path);
    // Cuts the last field, so "TGA 32 32 16" becomes "TGA 32 32". For an empty string rfind gives
    // npos and the result is empty too.
    return all.substr(0, all.rfind(' '));
}

std::uint32_t ImageTest::PixelAt(const std::string& path, int x, int y) const {
    const std::string out = run("convert '" + path + "' -auto-orient -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                                std::to_string(y) + "}.r)] %[fx:int(255*p{" + std::to_string(x) + "," +
                                std::to_string(y) + "}.g)] %[fx:int(255*p{" + std::to_string(x) + "," +
                                std::to_string(y) + "}.b)]' info: 2>/dev/null");
    unsigned r = 0, g = 0, b = 0;
    // Colours fill just the low 24 bits, so 0xFFFFFFFF cannot be mistaken for one. Output of 255 0
    // 128 gives 0xFF0080.
    if (std::sscanf(out.c_str(), "%u %u %u", &r, &g, &b) != 3) return 0xFFFFFFFFu;
    return (r << 16) | (g << 8) | b;
}

std::vector<std::string> ImageTest::TemporaryFilesLeft() const {
    std::vector<std::string> left;
    // The whole name must match, so t12.bmp and T12.BMP count but test.bmp does not. The
    // expression is static and is built once.
    static const std::regex temporary("t[0-9]+\\..*", std::regex::icase);
    for (const auto& e : fs::directory_iterator(dir))
        if (std::regex_match(e.path().filename().string(), temporary)) left.push_back(e.path().filename().string());
    return left;
}

std::string ImageTest::WriteIcon(const std::string& name, int width, int height, gdi::ColorRef colour) {
    return WriteTga(name, width, height, colour);
}
