// Fuzzes the opening of a file set: the input holds the files of the set DEMO (the four tables, their
// indexes, the .FIN and the save journal, in that order, as parts; an empty part is a missing file), which
// are written to a folder and opened by name as the command line opens them; then every tag is walked,
// the view is stepped through folders and screens, and the set is closed. Every step of a tag lands on a
// record of its table, and nothing outside the set's folder is touched.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/fileset.h"
#include "core/filestore.h"
#include "core/filestore_links.h"
#include "core/frmFileMissing.h"
#include "core/base/globals.h"
#include "core/navigation.h"
#include "fuzz/support/answering_prompter.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/xbase/kit.h"

namespace {

namespace fs = fuzzsupport::fs;

constexpr const char* kSetFiles[] = {"DEMO.STU", "DEMO.IST", "DEMO.SCR", "DEMO.ISC", "DEMO.DBF",
                                     "DEMO.IDB", "DEMO.DEF", "DEMO.FIN", "DEMO.commit"};
constexpr std::size_t kParts = std::size(kSetFiles);
constexpr std::string_view kCanaryText = "outside the set";

fuzzsupport::AnsweringPrompter gAnswers;

fs::path setFolder() { return fuzzsupport::scratchFolder("fileset") / "set"; }
fs::path canary() { return fuzzsupport::scratchFolder("fileset") / "CANARY"; }

using fuzzsupport::require;

// Every row the tag reaches, forwards then backwards, is a record of the table.
void walkTag(Data4 table, Tag4 tag) {
    if (table <= 0) return;
    d4tag_select(table, tag);
    const long count = d4RecCount(table);
    long steps = 0;
    for (int rc = d4top(table); rc == r4success && !d4eof(table) && steps < 2000; rc = d4skip(table, 1), ++steps)
        require(d4recno(table) >= 1 && d4recno(table) <= count, "a tag step lands on a record of its table");
    steps = 0;
    for (int rc = d4bottom(table); rc == r4success && !d4bof(table) && steps < 2000; rc = d4skip(table, -1), ++steps) {
        require(d4recno(table) >= 1 && d4recno(table) <= count, "a tag step lands on a record of its table");
    }
    code4errorcode(gDbHandle, 0);
}

// Nothing but the set's folder and the canary in the scratch folder, and the canary as it was written.
void checkOutsideUntouched() {
    for (const auto& entry : fs::directory_iterator(fuzzsupport::scratchFolder("fileset")))
        require(entry.path() == setFolder() || entry.path() == canary(), "nothing is made outside the set's folder");
    require(fuzzsupport::readFile(canary()) == kCanaryText, "the file outside the set's folder is untouched");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    forms::initApplication(*argc, *argv);
    const fs::path& scratch = fuzzsupport::scratchFolder("fileset");
    fs::create_directories(setFolder());
    fuzzsupport::writeFile(canary(), kCanaryText);
    // Settings and the Windows directory inside the scratch folder.
    ::setenv("XDG_CONFIG_HOME", (scratch / "set" / "config").string().c_str(), 1);
    gProgramDir = setFolder().string();
    fuzzsupport::startFolder();
    forms::setPrompter(&gAnswers);
    // The file store alone: no subsystem is linked in through its links, and the program never ends.
    fileStoreLinks() = FileStoreLinks{};
    SetProgramEndHandler([] {});
    SetFileMissingAsker([](const std::string&, bool) { return static_cast<int>(kFileMissingRecreate); });
    gDbHandle = d4init_v();
    code4exclusive(gDbHandle, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzzsupport::splitParts(std::string_view(reinterpret_cast<const char*>(data), size), kParts);
    fuzzsupport::emptyFolder(setFolder());
    for (std::size_t i = 0; i < kParts; ++i)
        if (!parts[i].empty()) fuzzsupport::writeFile(setFolder() / kSetFiles[i], parts[i]);
    if (gDbHandle == 0) {  // an exit with the file open releases the context
        gDbHandle = d4init_v();
        code4exclusive(gDbHandle, 1);
    }

    gScreenCount = 0;
    gTerminating = gCancelled = false;
    ClearChangeFlags();
    OpenFile((setFolder() / "DEMO").string());
    if (gFileOpen) {
        walkTag(gSTU.table, gSTU.tagScrnOrder);
        walkTag(gSTU.table, gSTU.tagObjOrder);
        walkTag(gSCR.table, gSCR.tagScrnOrder);
        walkTag(gDBF.table, gDBF.tagGotoFID);
        walkTag(gDBF.table, gDBF.tagOwnFID);
        d4tag_select(gDBF.table, 0);
        GoToFileFolderScreen("", "<NEXT>", "");
        GoToFileFolderScreen("", "<LAST>", "<LAST>");
        GoToFileFolderScreen("", "<PREVIOUS>", "<PREVIOUS>");
        GoToFileFolderScreen("", "<FIRST>", "<NEXT>");
        ClearChangeFlags();
        CloseFile();
    }
    checkOutsideUntouched();
    dosfs::changeDirectory(fuzzsupport::startFolder().string());  // the open made the set's folder current
    return 0;
}
