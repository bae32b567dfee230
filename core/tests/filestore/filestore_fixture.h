// Shared test fixture of the file store: a scratch folder as the program directory, a fresh database
// context, a prompter that answers message boxes and file dialogs from a script and records the texts,
// and builders for file sets with folders, data and image fields.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fileset.h"
#include "core/filestore.h"
#include "core/frmDelImageFile.h"
#include "core/frmFileMissing.h"
#include "core/base/settings.h"
#include "core/base/globals.h"
#include "core/navigation.h"
#include "core/filestore_links.h"
#include "core/tests/filestore/folder_names.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/commondialog.h"
#include "platform/forms/msgbox.h"
#include "testsupport/command_output.h"

namespace fs = std::filesystem;

// Answers message boxes in order (default: the first button) and file dialogs with a path.
class ScriptedPrompter : public forms::Prompter {
public:
    int messageBox(const std::string& prompt, const std::string& caption, int flags) override {
        messages.push_back(prompt);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        const int buttons = flags & 7;
        if (buttons == forms::MB_YESNOCANCEL || buttons == forms::MB_YESNO) return forms::IDYES;
        return forms::IDOK;
    }
    int commonDialog(forms::CommonDialogRequest& request) override {
        dialogs.push_back(request.dialogTitle);
        if (dialogPaths.empty()) return forms::kDialogCancel;
        request.fileName = dialogPaths.front();
        request.fileTitle = fs::path(request.fileName).filename().string();
        dialogPaths.pop_front();
        return forms::kDialogOk;
    }
    bool saw(const std::string& text) const {
        for (const auto& m : messages)
            if (m == text) return true;
        return false;
    }
    std::vector<std::string> messages, dialogs;
    std::deque<int> answers;
    std::deque<std::string> dialogPaths;
};

// One object row to add to a file set.
struct ObjectRow {
    int kind;
    long objNum;
    int screen = 1;
    long folder = 0;
    int modAct = 0;
    std::string options = "";
    long width = 0;           // dbCommon2N
    std::string picture = "";  // dbCommon1C
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("corvane-filestore-" + std::to_string(::getpid())) / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        gProgramDir = dir.string();
        dosfs::changeDirectory(dir.string());
        // ob.ini is found in the Windows directory, which follows XDG_CONFIG_HOME.
        fs::create_directories(dir / "config" / "corvane");
        { std::ofstream(dir / "config" / "corvane" / "ob.ini") << "[Misc]\r\nUseIcons=0\r\n"; }
        ::setenv("XDG_CONFIG_HOME", (dir / "config").string().c_str(), 1);
        SetSettingsFatalHook([] {});
        gDbHandle = d4init_v();
        code4exclusive(gDbHandle, 1);
        previousPrompter = forms::setPrompter(&prompter);
        SetProgramEndHandler([this] { ++programEnds; });
        gFileOpen = false;
        gFileSaved = false;
        gFileDir.clear();
        gFileName.clear();
        gScreenCount = 0;
        gScreenNo = 0;
        ClearChangeFlags();
        fileStoreLinks().getName = [this](const std::string&) {
            if (names.empty()) return false;
            gNameInput = names.front();
            names.pop_front();
            return true;
        };
    }
    void TearDown() override {
        if (gFileOpen) {
            ClearChangeFlags();
            CloseFile();
        }
        if (gDbHandle) d4initUndo(gDbHandle);
        gDbHandle = 0;
        SetFileMissingAsker(nullptr);
        fileStoreLinks() = DefaultFileStoreLinks();
        SetProgramEndHandler(nullptr);
        forms::setPrompter(previousPrompter);
        dosfs::changeDirectory(fs::temp_directory_path().string());
        fs::remove_all(dir);
        std::error_code notEmpty;
        fs::remove(dir.parent_path(), notEmpty);  // the run's folder goes with its last test
    }

    std::string path(const std::string& file) const { return (dir / file).string(); }
    bool exists(const std::string& file) const { return fs::exists(dir / file); }

    // A new file saved as dir/name with the given folders (the first renamed to the first name) and objects.
    void MakeFileSet(const std::string& name, const std::vector<std::string>& folders,
                     const std::vector<ObjectRow>& objects = {}) {
        NewFile();
        ASSERT_TRUE(gFileOpen);
        NameNewFolders(folders);
        for (const auto& row : objects) AddObjectRow(row);
        gDbfChanged = gStuChanged = true;
        gRestructure = true;
        prompter.dialogPaths.push_back(path(name + ".STU"));
        ASSERT_TRUE(SaveFile());
        ASSERT_TRUE(gFileSaved);
    }

    void AddObjectRow(const ObjectRow& row) {
        ASSERT_EQ(d4append_blank(gSTU.table), 0);
        f4assign_int(gSTU.dbObjType, row.kind);
        f4assign_long(gSTU.dbObjNum, row.objNum);
        f4assign_int(gSTU.dbOwnScrn, row.screen);
        f4assign_long(gSTU.dbOwnFID, row.folder);
        f4assign_int(gSTU.dbModAct, row.modAct);
        f4assign(gSTU.dbOptions, row.options);
        f4assign_long(gSTU.dbCommon2N, row.width);
        f4assign(gSTU.dbCommon1C, row.picture);
        f4assign_int(gSTU.dbX1, row.x1);
        f4assign_int(gSTU.dbY1, row.y1);
        f4assign_int(gSTU.dbX2, row.x2);
        f4assign_int(gSTU.dbY2, row.y2);
        f4assign(gSTU.dbObjName, "OBJ" + std::to_string(row.objNum));
        d4flush(gSTU.table);
        gStuChanged = true;
    }

    // Field names of an open table, in order.
    static std::vector<std::string> FieldNames(Data4 table) {
        std::vector<std::string> names;
        for (int j = 1; j <= d4num_fields(table); ++j) names.push_back(FieldNameOf(d4field_j(table, j)));
        return names;
    }

    // Runs a command and returns its standard output.
    static std::string Run(const std::string& command) { return testsupport::CommandOutput(command); }

    fs::path dir;
    ScriptedPrompter prompter;
    forms::Prompter* previousPrompter = nullptr;
    int programEnds = 0;
    std::deque<std::string> names;
};
