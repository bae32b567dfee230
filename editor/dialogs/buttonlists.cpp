// The button dialogs' lists: definitions rows, the open file's data fields through tag ObjOrder, the
// current screen's objects, the authoring files beside the open one and another file's data fields,
// and the chosen video device's commands.
#include "editor/dialogs/buttonlists.h"

#include <QComboBox>

#include "common/fileutil.h"
#include "core/base/serialdevices.h"
#include "core/base/services.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "editor/dialogs/othertable.h"
#include "platform/dosfs/dosfs.h"
#include "present/render.h"

namespace {

// Counts the commands after "None", so the list holds at most ten entries.
constexpr int kAnalogCommandsShown = 9;

// A table's selected tag and its row (or its end), put back when the guard goes.
class TablePlace {
public:
    explicit TablePlace(Data4 table)
        : table_(table), tag_(d4tag_selected(table)), row_(d4recno(table)), atEnd_(d4eof(table) != 0) {}
    ~TablePlace() {
        // The tag goes back first, because d4bottom and d4skip below move in the order of the
        // selected tag.
        d4tag_select(table_, tag_);
        if (d4RecCount(table_) == 0) return;
        // A place past the last row has no record to go to: in a table of 5 rows the end is row 6,
        // so it is reached again by stepping one beyond the bottom row.
        if (atEnd_ || row_ < 1 || row_ > d4RecCount(table_)) {
            d4bottom(table_);
            d4skip(table_, 1);
        } else {
            d4go(table_, row_);
        }
    }
    TablePlace(const TablePlace&) = delete;
    TablePlace& operator=(const TablePlace&) = delete;

private:
    Data4 table_;
    Tag4 tag_;
    long row_;
    bool atEnd_;
};

}  // namespace

std::vector<std::string> DefinitionNames(const std::string& kind) {
    std::vector<std::string> names;
    const Data4 t = gDEF.table;
    if (!t || !gDEF.dbType || !gDEF.dbName) return names;
    TablePlace place(t);
    // No tag is selected here, so the names come in the order of whichever tag is current. The
    // kind must match exactly, case included.
    for (int rc = d4top(t); rc == r4success && !d4eof(t); rc = d4skip(t, 1))
        if (!d4deleted(t) && TrimBlanks(FieldText(gDEF.dbType)) == kind)
            names.push_back(TrimBlanks(FieldText(gDEF.dbName)));
    return names;
}

void FillDefinitionNames(const std::string& kind, QComboBox& comboBox) {
    comboBox.clear();
    for (const std::string& name : DefinitionNames(kind)) comboBox.addItem(QString::fromStdString(name));
}

std::vector<std::string> OpenFileDataFields() {
    std::vector<std::string> names;
    const Data4 t = gSTU.table;
    if (!t) return names;
    TablePlace place(t);
    const auto listed = [&] {
        if (f4int(gSTU.dbModAct) != 1 && !d4deleted(t)) names.push_back(TrimBlanks(FieldText(gSTU.dbObjName)));
    };
    if (gSTU.tagObjOrder) {
        d4tag_select(t, gSTU.tagObjOrder);
        // The tag keeps rows of one kind together, so the walk starts at the first data field and
        // stops at the first other kind; when the seek finds no exact key, nothing is listed.
        for (int rc = d4seek(t, ObjTypeKey(kDataFieldKind));
             rc == r4success && !d4eof(t) && f4int(gSTU.dbObjType) == kDataFieldKind; rc = d4skip(t, 1))
            listed();
    } else {
        // Without the tag the rows come in record order, and the whole table has to be read to
        // find the data fields.
        d4tag_select(t, 0);
        for (int rc = d4top(t); rc == r4success && !d4eof(t); rc = d4skip(t, 1))
            if (f4int(gSTU.dbObjType) == kDataFieldKind) listed();
    }
    return names;
}

// A negative kind asks for the buttons of every kind, any other value for exactly that kind.
std::vector<std::string> ScreenObjectNames(int kind) {
    std::vector<std::string> names;
    for (const ScreenObject& entry : gScreenObjects)
        if (kind < 0 ? IsButtonKind(entry.kind) != 0 : entry.kind == kind) names.push_back(TrimBlanks(entry.name));
    return names;
}

bool NamesOpenFileSet(const std::string& fileText) {
    const std::string file = TrimBlanks(fileText), open = TrimBlanks(gFileName);
    if (file.empty() || open.empty()) return false;
    if (UpperCase(file) == UpperCase(open)) return true;
    if (dosfs::hasWildcards(file)) return false;
    // Different spellings can lead to one file, so full host paths are compared as well. gFileDir
    // is joined as it stands and must end in its own separator.
    const std::string named = dosfs::hostPath(gFileDir + file + kObjectsFiles.permanent);
    const std::string own = dosfs::hostPath(gFileDir + open + kObjectsFiles.permanent);
    return dosfs::samePath(named, own) || UpperCase(named) == UpperCase(own);
}

// Gives the table's DOS path only when its folder is gFileDir itself: a name with a subfolder,
// such as SUB\DEMO, yields an empty string. Whether the table exists is not checked here.
std::string AnswerObjectsTable(const std::string& fileText) {
    const std::string file = TrimBlanks(fileText);
    if (file.empty() || gFileDir.empty() || dosfs::hasWildcards(file)) return std::string();
    const std::string path = gFileDir + file + kObjectsFiles.permanent;
    std::string host = dosfs::hostPath(path);
    ParentPath(host);
    return dosfs::samePath(host, gFileDir) ? path : std::string();
}

std::vector<std::string> AuthoringFiles(bool withOpenFile) {
    std::vector<std::string> names;
    if (gFileDir.empty()) return names;
    for (const dosfs::DirEntry& entry : dosfs::listDirectory(gFileDir, "*.stu")) {
        // The suffix .stu takes 4 characters, so a name of 4 or fewer would leave no base name;
        // lesson.stu, 10 characters, gives lesson.
        if (entry.isDirectory || entry.name.size() <= 4) continue;
        const std::string base = entry.name.substr(0, entry.name.size() - 4);
        if (withOpenFile || !NamesOpenFileSet(base)) names.push_back(base);
    }
    return names;
}

std::vector<std::string> AnswerFileDataFields(const std::string& fileText) {
    if (NamesOpenFileSet(fileText)) return OpenFileDataFields();
    std::vector<std::string> names;
    const std::string path = AnswerObjectsTable(fileText);
    if (path.empty()) return names;
    OtherTable objects(path);
    Field4 kind = 0, name = 0, pending = 0;
    if (!objects.fields({{"dbObjType", &kind}, {"dbObjName", &name}})) return names;
    // When the field is missing, pending stays 0 and the test below skips the dbModAct condition
    // instead of refusing the table.
    objects.fields({{"dbModAct", &pending}});  // older tables may lack it
    const Data4 t = objects.table();
    for (int rc = d4top(t); rc == r4success && !d4eof(t); rc = d4skip(t, 1))
        if (f4int(kind) == kDataFieldKind && (!pending || f4int(pending) != 1) && !d4deleted(t))
            names.push_back(TrimBlanks(FieldText(name)));
    return names;
}

std::vector<std::string> AnalogCommandNames() {
    LoadVideoDeviceCommands();
    std::vector<std::string> names{"None"};
    for (const VideoDeviceCommand& entry : gVideoCommands) {
        const std::string action = TrimBlanks(entry.action);
        // An action NONE ends the list and drops whatever follows it. Blank actions are passed
        // over without counting, so PLAY, blank, STOP gives None, PLAY, STOP, with STOP at index
        // 2.
        if (action == "NONE" || static_cast<int>(names.size()) > kAnalogCommandsShown) break;
        if (!action.empty()) names.push_back(action);
    }
    return names;
}
