// The Image menu's commands and the acquisition road: source, aspect, conversion through the image
// library, the destination name, and the folder column, with every temporary file removed at the end.
#include "editor/images/acquire.h"

#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "common/fileutil.h"
#include "core/base/frmMessage.h"
#include "core/base/globals.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/drawservices.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/navigation.h"
#include "core/tools.h"
#include "editor/images/imageforms.h"
#include "editor/images/tempfiles.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"
#include "platform/xbase/kit.h"
#include "present/objectload.h"
#include "present/render.h"
#include "present/show/buttons.h"

// Changed only by OK in frmImportName, but read for captures too, which have no such choice of
// their own. It lasts for the session.
bool gKeepAspect = false;

namespace {

constexpr int kCapture = 5;
// Indexed by gOverlayBoard, whose values 1 to 3 have a name; entry 0 only keeps the numbering.
const char* const kBoardNames[] = {"", "VIDEO CLIPPER/PRIME TIME", "VIGAWINDOW", "BRAVADO"};

void setBusy(bool busy) {
    if (gCanvas) gCanvas->setMousePointer(busy ? forms::Pointer::Hourglass : forms::Pointer::Default);
}

// Option 1 of an image field: its save format, 1 TGA, 2 PCX.
int optionOne(const ObjectRecord& o) {
    // The character '2' gives 2. A missing option or one that isn't a digit gives 0, which the
    // callers treat like TGA.
    return !o.options.empty() && o.options[0] >= '0' && o.options[0] <= '9' ? o.options[0] - '0' : 0;
}

std::string actionWord(int action) { return action == kCapture ? "Capture" : "Import"; }

std::string fieldName() {
    const std::string name = TrimBlanks(gSTU.object.objName);
    return name.empty() ? "(No Name)" : name;
}

void mustSaveFirst(int action) {
    forms::MsgBox("You Must Save this File Before " + actionWord(action) + "ing " + "an Image for '" + fieldName() +
                      "'",
                  forms::MB_ICONINFORMATION);
}

std::string host(const std::string& file) { return dosfs::hostPath(file); }

// An empty name or a missing file is passed over silently, so clean-up code can name every
// temporary file without knowing which were created.
void removeIfThere(const std::string& file) {
    if (file.empty()) return;
    const std::string h = host(file);
    if (!h.empty() && dosfs::FileExists(h)) dosfs::removeFile(h);
}

bool copyOver(const std::string& from, const std::string& to) { return dosfs::copyFile(host(from), host(to), true); }

// The processed file's failure: the message, and no temporary file left behind.
std::string failed(const std::string& source, std::initializer_list<std::string> temporaries) {
    forms::MsgBox("Error Processing " + source, forms::MB_ICONEXCLAMATION);
    for (const std::string& t : temporaries) removeIfThere(t);
    // The empty string is what ConvertImageFile returns for a failure, so it can return this call
    // directly.
    return {};
}

}  // namespace

ImageLinks& imageLinks() {
    static ImageLinks links;
    return links;
}

// ---- the menu commands -----------------------------------------------------------------------------

void AcquireImageCommand(int action) {
    bool any = false;
    // The list's size is read again on each pass and the entry is copied, so nothing here holds on
    // to the list while an acquisition runs and redraws the screen.
    for (std::size_t i = 0; i < gScreenObjects.size(); ++i) {
        const ScreenObject entry = gScreenObjects[i];
        if (entry.kind != kImageFieldKind || !gSTU.table) continue;
        any = true;
        if (d4go(gSTU.table, entry.recno) != r4success) continue;
        LoadObjectRecord();
        // The hit index counts from 1: the first object in the list, i = 0, is 1.
        gHitObjectIndex = static_cast<int>(i + 1);
        std::string old;
        // No column means the field has no place for an image name yet. The user is told so, and
        // the loop goes on to the next field.
        if (!ImageFieldFileName(old)) {
            mustSaveFirst(action);
            continue;
        }
        const int answer = forms::MsgBox(actionWord(action) + " Image for '" + fieldName() + "'",
                                         forms::MB_YESNOCANCEL | forms::MB_ICONQUESTION);
        // Cancel ends the whole round, while No only skips this field. Images stored for earlier
        // fields stay.
        if (answer == forms::IDCANCEL) return;
        if (answer == forms::IDYES) AcquireImageIntoField(action);
    }
    if (!any) forms::MsgBox("No Image Fields On This Screen", forms::MB_ICONEXCLAMATION);
}

int CountImageFields() {
    int count = 0;
    for (const ScreenObject& e : gScreenObjects)
        if (e.kind == kImageFieldKind) ++count;
    return count;
}

void DeleteImageCommand() {
    if (CountImageFields() == 0) {
        forms::MsgBox("No Image Fields on This Screen", forms::MB_ICONEXCLAMATION);
        return;
    }
    ShowMessageWindow("Delete Image", "Select Image To Delete");
    // Puts the canvas into picking mode; the wait below relies on other handlers, run by DoEvents,
    // to end it.
    gActionState = kActionPickImage;
    gCancelled = false;
    gResult = 0;
    // gCancelled is the only way out, for a pick as well as for a cancel; gResult then tells the
    // two apart, being nonzero only for a pick. The short sleep keeps the wait from taking a whole
    // processor.
    while (!gCancelled) {
        forms::DoEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    HideMessageWindow();
    if (gResult != 0) DeleteFieldImage();
    // Reset only after the deletion, so the picking state lasts through its question and redraw.
    gActionState = kActionIdle;
}

void DeleteFieldImage() {
    std::string name;
    const Field4 column = ImageFieldFileName(name);  // field-name reporting is off during the look-up
    // A missing column and an empty name are different cases: the first is an error, the second a
    // field that merely has no image.
    if (!column) {
        forms::MsgBox("Error reading database file", forms::MB_ICONEXCLAMATION);
        return;
    }
    if (name.empty()) {
        forms::MsgBox("There is No Image Assigned to this Image Field", forms::MB_ICONEXCLAMATION);
        return;
    }
    if (forms::MsgBox("Delete " + name + "?", forms::MB_YESNO | forms::MB_ICONQUESTION) != forms::IDYES) return;
    // The name is cleared and flushed before the file is removed, so an interruption leaves at
    // worst an unused file, not a record naming a missing one.
    f4assign(column, "");
    d4flush(gDBF.table);
    gDbfChanged = true;
    removeIfThere(name);
    DisplayScreen();
}

void ShowImageNames() {
    if (CountImageFields() == 0) {
        forms::MsgBox("No Image Fields on This Screen", forms::MB_ICONEXCLAMATION);
        return;
    }
    if (imageLinks().showTableView) imageLinks().showTableView("None");
}

// ---- acquisition -----------------------------------------------------------------------------------

void AspectSize(int imageWidth, int imageHeight, int fieldWidth, int fieldHeight, int& width, int& height) {
    // The field's full size is the answer for sizes that aren't positive, which also keeps the
    // divisions below from a zero.
    width = fieldWidth;
    height = fieldHeight;
    if (imageWidth <= 0 || imageHeight <= 0 || fieldWidth <= 0 || fieldHeight <= 0) return;
    const double imageRatio = double(imageWidth) / imageHeight, fieldRatio = double(fieldWidth) / fieldHeight;
    // A field relatively wider than the image keeps its height: 640 x 480 in 400 x 200 gives 267 x
    // 200. Otherwise it keeps its width: the same image in 300 x 300 gives 300 x 225.
    if (fieldRatio > imageRatio)
        width = static_cast<int>(std::lround(fieldHeight * imageRatio));
    else
        height = static_cast<int>(std::lround(fieldWidth / imageRatio));
    // A very flat image can round to nothing: 1000 x 1 in 100 x 100 gives a height of 0.1, rounded
    // to 0 and raised to 1 here.
    width = std::max(width, 1);
    height = std::max(height, 1);
}

int AcquireImageIntoField(int action) {
    std::string oldName;
    Field4 column = ImageFieldFileName(oldName);
    if (!column) {
        // Without its column nothing acquired could be recorded: nothing is acquired.
        mustSaveFirst(action);
        return 0;
    }
    int result = 0;
    bool redraw = false;
    std::string source, captured, processed;
    // Kept because the dialogs and the redraw can load other objects into gSTU.object; it is put
    // back before each use and at the end.
    const ObjectRecord field = gSTU.object;
    // Every exit from here on goes through this. It captures by reference and so sees the values
    // at the moment of leaving. The redraw comes before the record is restored, as it may change
    // the current object.
    const auto finish = [&]() {
        if (redraw) DisplayScreen();
        removeIfThere(processed);
        // Only a captured frame is a temporary file; an imported source belongs to the user and
        // stays.
        if (action == kCapture) removeIfThere(captured);
        setBusy(false);
        gSTU.object = field;
        return result;
    };

    if (action == kCapture) {
        captured = CaptureFrameToFile();
        source = captured;
        // Set even when the capture is cancelled, because the capture window has covered the
        // screen.
        redraw = true;
    } else {
        source = AskImportName("");
    }
    if (TrimBlanks(source).empty()) return finish();
    source = TrimBlanks(source);
    setBusy(true);
    // Both corners belong to the field: x1 = 10 and x2 = 109 make a width of 100.
    int width = field.x2 - field.x1 + 1, height = field.y2 - field.y1 + 1;
    if (gKeepAspect) {
        std::int16_t info[3] = {0, 0, 0};
        const std::string src = host(source);
        if (obutil::ImgInfo(src.c_str(), info) != 0 || info[0] <= 0 || info[1] <= 0) {
            forms::MsgBox("Error Processing " + source, forms::MB_ICONEXCLAMATION);
            return finish();
        }
        // The field's size is passed by value and the result by reference, so the same two
        // variables can serve as both.
        AspectSize(info[0], info[1], width, height, width, height);
    }
    // ConvertImageFile reads the save format from the current object, so the field must be current
    // again after the import dialog or the capture.
    gSTU.object = field;
    processed = ConvertImageFile(source, width, height);
    if (processed.empty()) return finish();

    const std::string type = optionOne(field) == 2 ? "PCX" : "TGA";
    const std::string destination = UpperCase(TrimBlanks(ChooseImageSaveFile(type)));
    if (destination.empty()) return finish();
    // A path of 48 characters still fits the column and one of 49 is refused, before anything is
    // written.
    if (destination.size() > kImagePathLength) {
        forms::MsgBox("The Image Name '" + destination + "' is Longer than 48 Characters", forms::MB_ICONEXCLAMATION);
        return finish();
    }

    gSTU.object = field;
    // Looked up again after the dialogs, so that the column and the old name belong to the record
    // as it stands now.
    column = ImageFieldFileName(oldName);
    if (!column) return finish();
    // When old and new name are the same file there is no question and no deletion, which would
    // remove the image just written.
    const bool replacing = !oldName.empty() && FileExists(oldName) && !dosfs::samePath(host(oldName), host(destination));
    bool deleteOld = false;
    if (replacing)
        deleteOld = forms::MsgBox("You Are Replacing " + oldName + " with " + destination + ".  Do you wish to delete " +
                                      oldName,
                                  forms::MB_YESNO | forms::MB_ICONQUESTION) == forms::IDYES;
    if (!FileExists(processed)) {
        forms::MsgBox("Could not Find Processed File", forms::MB_ICONEXCLAMATION);
        return finish();
    }
    // The file is written before the column is changed, so a failed copy leaves the field with its
    // old image.
    if (!copyOver(processed, destination)) {
        forms::MsgBox("Could not Write " + destination + ": " + dosfs::lastError(), forms::MB_ICONEXCLAMATION);
        return finish();
    }
    f4assign(column, destination);
    d4flush(gDBF.table);
    // Only now, with the new name flushed to the table, can the old file go.
    if (deleteOld) removeIfThere(oldName);
    gDbfChanged = true;
    redraw = true;
    SetScreenRegen(gFolderId, gScreenNo, 1);
    result = -1;
    return finish();
}

std::string ConvertImageFile(const std::string& source, int width, int height) {
    const std::string work = NewTempFileName(".TGA");
    // Neither file exists yet, so the second name can come out equal to the first. The conversions
    // read one file and write the other, which is why the loop insists on two names.
    std::string spare = NewTempFileName(".TGA");
    while (spare == work) spare = NewTempFileName(".TGA");
    const std::string src = host(source), w = host(work), s = host(spare);
    // This call reports success with a value above 0, unlike the conversions further down that
    // give 0. On failure the spare file hasn't been written, so only the work file is removed.
    if (obutil::ScaleImage(src.c_str(), w.c_str(), static_cast<std::int16_t>(std::max(width, 1)),
                           static_cast<std::int16_t>(std::max(height, 1))) <= 0)
        return failed(source, {work});
    const bool pcx = optionOne(gSTU.object) == 2;
    int depth = obutil::GetTGAPelDepth(w.c_str());
    if (depth <= 0) return failed(source, {work});
    // Each conversion follows one pattern: the work file is copied to the spare and converted from
    // there back into the work file, which thus holds the latest stage throughout.
    if (depth == 24 || depth == 32) {
        if (!dosfs::copyFile(w, s, true) || obutil::TGA32_24To15(s.c_str(), w.c_str()) != 0)
            return failed(source, {work, spare});
    }
    if (gPelDepth == 8 || pcx) {
        // An image already at 8 bits is first widened to 16, so that the reduction below maps it
        // to the colours of default.pal as well instead of leaving it with its own palette.
        if (obutil::GetTGAPelDepth(w.c_str()) == 8) {
            if (!dosfs::copyFile(w, s, true) || obutil::TGA8To16(s.c_str(), w.c_str()) != 0)
                return failed(source, {work, spare});
        }
        // The depth is read from the file again because the step above may have changed it.
        if (obutil::GetTGAPelDepth(w.c_str()) > 8) {
            const std::string table = gProgramDir + "\\default.pal";
            if (!FileExists(table)) {
                forms::MsgBox("File '" + table + "' Not Found!", forms::MB_ICONEXCLAMATION);
                removeIfThere(work);
                removeIfThere(spare);
                return {};
            }
            const std::string t = host(table);
            // The reduction gives its bits per pixel (8) on success.
            if (!dosfs::copyFile(w, s, true) || obutil::SetPalTable(t.c_str()) != 0 ||
                obutil::CutTGAFile(s.c_str(), w.c_str()) < 0)
                return failed(source, {work, spare});
        }
    }
    std::string result = work;
    if (pcx) {
        const std::string picture = NewTempFileName(".PCX");
        const std::string p = host(picture);
        // The display's depth capped at 8: a 16-bit display gives 8, a 4-bit one stays at 4.
        const int pcxDepth = std::min(gPelDepth, 8);
        if (obutil::TGA2PCX(w.c_str(), p.c_str(), static_cast<std::int16_t>(pcxDepth)) <= 0)
            return failed(source, {work, spare, picture});
        removeIfThere(work);
        result = picture;
    }
    // Of the temporary files only the one returned is left, and the caller must remove it.
    removeIfThere(spare);
    return result;
}

std::string CaptureFrameToFile() {
    // Only board 1 can capture. Boards 2 and 3 are named in the message, and any other value is
    // reported as no board installed.
    if (gOverlayBoard != 1) {
        const char* board = gOverlayBoard >= 1 && gOverlayBoard <= 3 ? kBoardNames[gOverlayBoard] : "";
        forms::MsgBox(*board ? std::string("The ") + board + " Board Cannot Capture a Frame"
                             : std::string("No Video Capture Board Is Installed"),
                      forms::MB_ICONEXCLAMATION);
        return {};
    }
    const std::string file = NewTempFileName(".TGA");
    // Cleared first, since after the form has closed this flag alone tells a saved frame from a
    // cancelled one.
    gCancelled = false;
    {
        frmFrameCapture capture(file, gCanvas ? gCanvas->window() : nullptr);
        capture.Form_Load();
        capture.exec();
        // Each key that closes the form has already unloaded it; this second call then does
        // nothing.
        capture.Form_Unload();
    }
    if (gCancelled) {
        removeIfThere(file);
        return {};
    }
    return file;
}

std::string ChooseImageSaveFile(const std::string& type) {
    // No dialog is shown in this mode, so there is nothing to cancel and gCancelled stays as it
    // is.
    if (gImageAutoName) return NextAutoImageName(type);
    // The dialog object is shared with the import form's file picker, so each use sets its fields
    // anew.
    forms::CommonDialog& dialog = frmTools().Dialog;
    dialog.filter = "Image Files (*." + type + ")|*." + type;
    dialog.filterIndex = 1;
    dialog.initDir = host(gImageSavePath);
    dialog.defaultExt = type;
    dialog.dialogTitle = "Save Image File";
    dialog.flags = forms::OFN_OVERWRITEPROMPT;
    dialog.fileName = "*." + type;
    std::string chosen;
    if (dialog.ShowSave() == forms::kDialogOk)
        chosen = dosfs::dosPath(dialog.fileName);
    else
        gCancelled = true;
    // The dialog may have changed the current directory, so it is set back whether or not a file
    // was chosen.
    ChangeToFileDirectory();
    return chosen;
}

std::string NextAutoImageName(const std::string& type) {
    std::string dir = gImageSavePath;
    // An empty path gets no backslash, which would otherwise point to the drive's root.
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    std::string name;
    do {
        // Counted up before the first try: from 41 the name is P0000042.TGA, and if that exists
        // P0000043.TGA follows. The counter keeps its place, so the next call starts beyond this
        // name.
        ++gLastImageFile;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%07ld", static_cast<long>(gLastImageFile));
        name = dir + "P" + digits + "." + type;
    } while (FileExists(name));
    return name;
}
