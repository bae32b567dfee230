// The property dialogs' hot paths on a large file set: ListDestinationButtons over 50,000 objects
// (global and local buttons of one screen found through the screen-order tag), frmGotoButton's load with
// a view of 10,000 folders sorted by name and MaxDispFolder 1000, the data-field list of the Compare and
// Write dialogs and the answer-field list of another file of 50,000 objects, and every button dialog
// from its opener to shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench/support/bench_files.h"
#include "common/fileutil.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "editor/dialogs/buttonforms.h"
#include "editor/dialogs/buttonlists.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/frmGotoButton.h"
#include "editor/editor_globals.h"
#include "platform/dosfs/dosfs.h"
#include "present/render.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 10000;
constexpr int kObjects = 50000;
constexpr int kScreens = 20;

benchsupport::SilentPrompter gPrompter;
fs::path gDir;

// A new file set in a scratch folder: 10,000 folders named in reverse of their ids, sorted by name in
// the view; 50,000 objects, two thirds of them buttons, half global and half local to the first 100
// folders, over 20 screens, with 500 data fields among the rest. BIG.STU beside it is a copy of its
// objects table, as another file of the directory.
void MakeBigFileSet() {
    if (!gDir.empty()) return;
    gDir = benchsupport::StartFileSetProgram("editor_dialogs_bench", "corvane-dialogs-bench", &gPrompter);
    const int kinds[] = {15, 51, 60, 75, 55, 85, 90, 20, 48, 45, 70, 120, 100, 150, 115, 155, 185, 190, 170, 53, 54, 200, 3};
    for (int i = 0; i < kButtonKindCount; ++i) gButtonKinds[i + 1] = kinds[i];

    NewFile();
    for (long n = 1; n <= kObjects; ++n) {
        d4append_blank(gSTU.table);
        f4assign_int(gSTU.dbObjType, n % 3 == 0 ? 15 : n % 3 == 1 ? 51 : (n / 3) % 33 == 0 ? 10 : 40);
        f4assign_long(gSTU.dbObjNum, n);
        f4assign_long(gSTU.dbOwnFID, n % 2 == 0 ? 0 : 1 + (n / 2) % 100);
        f4assign_int(gSTU.dbOwnScrn, 1 + static_cast<int>((n / 7) % kScreens));
        f4assign(gSTU.dbObjName, "OBJECT" + std::to_string(n));
    }
    d4flush(gSTU.table);
    d4tag_select(gDBF.table, 0);
    d4top(gDBF.table);
    f4assign(gDBF.dbGotoFID, "F" + std::to_string(100000 - 1));
    for (long id = 2; id <= kFolders; ++id) {
        d4append_blank(gDBF.table);
        f4assign_long(gDBF.dbOwnFID, id);
        f4assign(gDBF.dbGotoFID, "F" + std::to_string(100000 - id));
    }
    d4flush(gDBF.table);
    relate4sort_set(gFolderView, "dbGotoFID");
    gViewFolderCount = -1;
    gFolderCount = kFolders;
    d4go(gDBF.table, 1);
    gFolderRec = 1;
    gFolderId = 1;
    gFolderName = FieldText(gDBF.dbGotoFID);
    gScreenCount = kScreens;
    gScreenNo = 1;
    gMaxDispFolder = 1000;
    BuildScreenObjectList();
    // A new file's work tables lie in the current directory, which stands for its directory here.
    gFileDir = gDir.string() + "/";
    fs::copy_file(dosfs::hostPath(gFileName + kObjectsFiles.work), gDir / "BIG.STU", fs::copy_options::overwrite_existing);
    RegisterEditorDialogs();
}

void BM_ListDestinationButtons(benchmark::State& state) {
    MakeBigFileSet();
    QDialog dialog;
    auto* link = new QComboBox(&dialog);
    link->setObjectName("cboLinkButton");
    link->setEditable(true);
    gSTU.object = ObjectRecord{};
    gSTU.object.commonC = {"", "F99997", "4", "", "", ""};  // the folder of id 3, screen 4
    int listed = 0;
    for (auto _ : state) {
        ListDestinationButtons(dialog);
        listed = link->count();
    }
    state.counters["buttons"] = listed;
}
BENCHMARK(BM_ListDestinationButtons)->Unit(benchmark::kMillisecond);

// The dialog's load without showing it: construction, layout and the Load event.
struct LoadedGotoDialog : frmGotoButton {
    using frmGotoButton::Form_Load;
};

void BM_GotoDialogLoad(benchmark::State& state) {
    MakeBigFileSet();
    int folders = 0;
    for (auto _ : state) {
        gSTU.object = ObjectRecord{};
        gSTU.object.objType = 15;
        gSTU.object.fntName = "Arial";
        gSTU.object.fntSize = 10;
        gSTU.object.level = 3;
        gNewObject = true;
        LoadedGotoDialog dialog;
        dialog.build();
        dialog.Form_Load();
        folders = dialog.cboGotoFolder->count();
    }
    state.counters["folder entries"] = folders;
}
BENCHMARK(BM_GotoDialogLoad)->Unit(benchmark::kMillisecond);

// The Compare and Write dialogs' list: every data field of the open objects table through tag ObjOrder.
void BM_CompareFieldList(benchmark::State& state) {
    MakeBigFileSet();
    QComboBox list;
    for (auto _ : state) {
        list.clear();
        FillFileDataFields(list);
    }
    state.counters["fields"] = list.count();
}
BENCHMARK(BM_CompareFieldList)->Unit(benchmark::kMillisecond);

// FillAnswerFieldList over another file's objects table of 50,000 rows, opened and closed each time.
void BM_AnswerFieldList(benchmark::State& state) {
    MakeBigFileSet();
    QComboBox list;
    for (auto _ : state) {
        list.clear();
        for (const std::string& name : AnswerFileDataFields("BIG")) list.addItem(QString::fromStdString(name));
    }
    state.counters["fields"] = list.count();
}
BENCHMARK(BM_AnswerFieldList)->Unit(benchmark::kMillisecond);

// A button dialog from its registered opener (what ShowObjectDialog calls) until it is shown, for a new
// button on the big file set; the dialog is then cancelled.
class ShownWatch : public QObject {
public:
    QString form;
    std::chrono::steady_clock::time_point shown;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == form) {
            shown = std::chrono::steady_clock::now();
            auto* dialog = static_cast<QDialog*>(watched);
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        }
        return false;
    }
};

void BM_ButtonDialogShown(benchmark::State& state, const ButtonFormRow* row) {
    MakeBigFileSet();
    ShownWatch watch;
    watch.form = QString::fromLatin1(row->form);
    qApp->installEventFilter(&watch);
    const ObjectDialogOpener open = FindObjectDialog(row->form);
    for (auto _ : state) {
        gSTU.object = ObjectRecord{};
        gSTU.object.objType = row->kind;
        gSTU.object.fntName = "Arial";
        gSTU.object.fntSize = 10;
        gSTU.object.level = 3;
        gNewObject = row->kind != 70;  // no information notice in the measure
        const auto start = std::chrono::steady_clock::now();
        open();
        state.SetIterationTime(std::chrono::duration<double>(watch.shown - start).count());
    }
    qApp->removeEventFilter(&watch);
}

const int kRegistered = [] {
    for (const ButtonFormEntry& entry : kButtonForms)
        benchmark::RegisterBenchmark((std::string("BM_ButtonDialogShown/") + entry.row->form).c_str(),
                                     BM_ButtonDialogShown, entry.row)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();
