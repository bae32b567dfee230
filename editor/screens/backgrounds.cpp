// Background files: listing thumbnails, the checked four-step import staged beside the old files and
// renamed into place, and deletion by exact base name.
#include "editor/screens/backgrounds.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/base/settings.h"
#include "editor/images/tempfiles.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"

namespace {

// Keeps each background as four files with one base name: a screen-sized picture and a 94 by 64
// thumbnail, each in a deep and a 16-colour form. An import makes both sizes through two scratch
// files in the program directory and gathers the results in the background directory before any
// old file is replaced. Names left in the variants tell the clean-up what to remove, whether the
// import succeeded or not. Listing and deletion work from the directory contents alone, with no
// separate register.
constexpr std::size_t kBackgroundNameLength = 32;  // dbBackGrnd

bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because toupper is undefined for negative values, which a plain
               // char above 127 can be.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string baseName(const std::string& path) {
    std::string full = path, dir, name, ext;
    SplitPath(full, dir, name, ext);
    return name;
}

std::string backgroundDirectory() {
    std::string dir = TrimBlanks(gBackgroundPath);
    return dir;
}

std::string backgroundFile(const std::string& file) {
    std::string dir = backgroundDirectory();
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    return dir + file;
}

void setBusy(bool busy) {
    if (gCanvas) gCanvas->setMousePointer(busy ? forms::Pointer::Hourglass : forms::Pointer::Default);
}

// A path that cannot be mapped or a file that is not there is passed over, so callers need not
// know how far an import got.
void removeIfThere(const std::string& file) {
    const std::string host = dosfs::hostPath(file);
    if (!host.empty() && dosfs::exists(host)) dosfs::removeFile(host);
}

// One size of the import: the scaled image into a deep (15-bit or as scaled) and a 16-colour file,
// both staged under temporary names in the background directory.
bool stageVariant(const std::string& source, int width, int height, const std::string& scaled,
                  const std::string& reduced, std::string& deepStage, std::string& fourStage) {
    const std::string src = dosfs::hostPath(source), t1 = dosfs::hostPath(scaled), t2 = dosfs::hostPath(reduced);
    // Success is a positive result here, whereas TGA32_24To15 below reports success with 0.
    if (obutil::ScaleImage(src.c_str(), t1.c_str(), static_cast<std::int16_t>(width),
                           static_cast<std::int16_t>(height)) <= 0)
        return false;
    const int depth = obutil::GetTGAPelDepth(t1.c_str());
    if (depth <= 0) return false;
    // Staging in the target directory lets the final step be a rename within one folder. The name
    // is handed to the caller before the file exists, so a half-written file is cleaned up as
    // well.
    deepStage = NewTempFileNameIn(backgroundDirectory(), ".tmp");
    const std::string deep = dosfs::hostPath(deepStage);
    // Images of 24 or 32 bits are brought down to 15; those of 16 bits or fewer are copied
    // unchanged.
    const bool deepMade = depth > 16 ? obutil::TGA32_24To15(t1.c_str(), deep.c_str()) == 0
                                     : dosfs::copyFile(t1, deep, true);
    if (!deepMade || obutil::GetTGAPelDepth(deep.c_str()) <= 0) return false;
    // Both sizes use the same scratch file. If the first size's result stayed, the depth check
    // below would pass even when the second reduction wrote nothing.
    removeIfThere(reduced);
    obutil::TGATo4Bit(t1.c_str(), t2.c_str());
    if (obutil::GetTGAPelDepth(t2.c_str()) <= 0) return false;  // the reduction reports nothing itself
    fourStage = NewTempFileNameIn(backgroundDirectory(), ".tmp");
    return dosfs::copyFile(t2, dosfs::hostPath(fourStage), true);
}

}  // namespace

std::vector<std::string> ListBackgroundThumbnails(bool* found) {
    const std::string dir = dosfs::hostPath(backgroundDirectory());
    // Lets the caller tell a missing folder from one without thumbnails, as both return an empty
    // list.
    const bool there = !backgroundDirectory().empty() && dosfs::directoryExists(dir);
    if (found) *found = there;
    std::vector<std::string> names;
    if (!there) return names;
    // A display depth of 8 lists the .T04 files, a depth of 16 the .T16 files.
    for (const dosfs::DirEntry& e : dosfs::listDirectory(dir, gPelDepth > 8 ? "*.T16" : "*.T04"))
        if (!e.isDirectory) names.push_back(e.name);
    return names;
}

std::string BackgroundNameProblem(const std::string& name) {
    if (name.empty()) return "A Background Needs a Name";
    // A name of exactly 32 characters passes and one of 33 is refused.
    if (name.size() > kBackgroundNameLength)
        return "Background Name '" + name + "' is Longer than 32 Characters";
    if (name.find_first_of("\\/:*?") != std::string::npos)
        return "Background Name '" + name + "' may not hold \\ / : * or ?";
    return {};
}

bool ImportBackground(const std::string& source) {
    const std::string name = baseName(source);
    if (const std::string problem = BackgroundNameProblem(name); !problem.empty()) {
        forms::MsgBox(problem, forms::MB_ICONEXCLAMATION);
        return false;
    }
    setBusy(true);
    const std::string scaled = NewTempFileName(".tga");
    const std::string reduced = NewTempFileName(".tga");
    struct Variant {
        int width, height;
        const char* deepExt;
        const char* fourExt;
        std::string deepStage, fourStage;
    };
    std::array<Variant, 2> variants{{{gScreenWidthPx, gScreenHeightPx, ".B16", ".B04", {}, {}},
                                     {94, 64, ".T16", ".T04", {}, {}}}};
    bool ok = true;
    for (Variant& v : variants) {
        // The first failure ends the loop, but stage names already handed out stay in the variants
        // for the clean-up.
        ok = stageVariant(source, v.width, v.height, scaled, reduced, v.deepStage, v.fourStage);
        if (!ok) break;
    }
    if (ok) {
        // All four are there: only now do they take the places of the old files.
        for (Variant& v : variants) {
            // The pairs hold pointers so that clear() empties the variant's own string. SKY.TGA
            // becomes SKY.B16, SKY.B04, SKY.T16 and SKY.T04. A failed rename keeps its stage name,
            // so the clean-up removes that file, and the remaining renames are still tried.
            for (auto [stage, ext] : {std::pair{&v.deepStage, v.deepExt}, std::pair{&v.fourStage, v.fourExt}}) {
                const std::string target = dosfs::hostPath(backgroundFile(name + ext));
                if (!dosfs::renameFile(dosfs::hostPath(*stage), target)) ok = false;
                else stage->clear();
            }
        }
    }
    for (const Variant& v : variants) {
        if (!v.deepStage.empty()) removeIfThere(v.deepStage);
        if (!v.fourStage.empty()) removeIfThere(v.fourStage);
    }
    removeIfThere(scaled);
    removeIfThere(reduced);
    setBusy(false);
    if (!ok) forms::MsgBox("Error Processing " + source, forms::MB_ICONEXCLAMATION);
    return ok;
}

int DeleteBackgroundFiles(const std::string& name) {
    const std::string dir = dosfs::hostPath(backgroundDirectory());
    int deleted = 0;
    for (const dosfs::DirEntry& e : dosfs::listDirectory(dir)) {
        if (e.isDirectory) continue;
        const std::size_t dot = e.name.rfind('.');
        // The base ends at the last dot, so SKY.OLD.B16 does not match SKY. A name whose sole dot
        // comes first is compared whole.
        const std::string base = dot == std::string::npos || dot == 0 ? e.name : e.name.substr(0, dot);
        // The extension plays no part, so any file with this base name goes. The count covers
        // successful removals; 0 means that nothing matched or nothing could be removed.
        if (sameText(base, name) && dosfs::removeFile(dir + "/" + e.name)) ++deleted;
    }
    return deleted;
}
