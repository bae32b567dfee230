// Fixture of the chooser, icon and image tests: the editor's fixture with a prompter that answers file
// dialogs from a queue, the temp folder as program, icon, image and background directory (default.pal of
// this build beside them), folders added in code, and the outside peers that make and read images.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/forms/commondialog.h"

// Message boxes: a queue of answers, else the default button; file dialogs: a queue of host paths, else
// cancelled. Every prompt and every dialog request is kept.
class FilePrompter : public forms::Prompter {
public:
    int messageBox(const std::string& prompt, const std::string& caption, int flags) override;
    int commonDialog(forms::CommonDialogRequest& request) override;
    bool asked(const std::string& prompt) const;
    std::vector<std::string> prompts;
    std::vector<int> flags;
    std::deque<int> answers;
    std::deque<std::string> paths;
    std::vector<forms::CommonDialogRequest> dialogs;
};

class ImageTest : public EditorTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A folder row with this name; returns its id (the next after the highest).
    long AddFolderRow(const std::string& name);
    // Runs ImageMagick's convert with the arguments (after the program's name); true when out was made.
    bool Convert(const std::string& arguments, const std::string& out) const;
    // identify's "<format> <width> <height> <bits per pixel>" (TGA, PCX...); "" when it cannot read it.
    std::string Identify(const std::string& path) const;
    // identify's "<format> <width> <height>".
    std::string Geometry(const std::string& path) const;
    // The colour (0x00RRGGBB) ImageMagick reads at (x, y), the file's origin applied.
    std::uint32_t PixelAt(const std::string& path, int x, int y) const;
    // The files t<digits>.* left in the program directory.
    std::vector<std::string> TemporaryFilesLeft() const;
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // A Global image field "Photo" (options "1") over this rectangle, ready for AddObject.
    static TestObject PhotoField(int x1, int y1, int x2, int y2) {
        TestObject photo;
        photo.kind = 5, photo.x1 = x1, photo.y1 = y1, photo.x2 = x2, photo.y2 = y2, photo.name = "Photo";
        photo.options = "1";
        return photo;
    }
    // An uncompressed 16-bit (5-5-5) TGA of one colour, top row first.
    std::string WriteIcon(const std::string& name, int width, int height, gdi::ColorRef colour);

    FilePrompter files;
    static bool HavePeers();

private:
    forms::Prompter* previous_ = nullptr;
};
