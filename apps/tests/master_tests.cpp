// Mastering: the files collected from the start file (cycles, blank destinations, Answer and Keypad
// buttons, no limit of 99), and Windows runs over a fixture of two files whose media, folder images,
// button images and backgrounds lie beside them, in folders below them and nowhere: what is copied
// where (byte for byte), the references rewritten in the master's tables, what is asked, warned and said,
// and the open file's tables open again afterwards.
#include <fstream>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "apps/application.h"
#include "apps/frmAppMaster.h"
#include "apps/frmSelectDir.h"
#include "apps/master.h"
#include "testsupport/modal_answer.h"
#include "apps_fixture.h"
#include "core/base/settings.h"
#include "platform/dosfs/dosfs.h"
#include "platform/profile/profile.h"

namespace {

using Names = std::vector<std::string>;

// Builds one row of a type 15 button. The destination goes into dbCommon1C; fileName fills
// dbFileName, which counts as the destination when dbCommon1C is blank.
Row Goto(const std::string& file, const std::string& fileName = "") {
    return {{"dbObjType", "15"}, {"dbCommon1C", file}, {"dbFileName", fileName}};
}

class Collection : public AppsTest {
protected:
    void SetUp() override {
        AppsTest::SetUp();
        // The rows and gAppStartFile hold bare names such as "B", and the tables are written into
        // dir, so gFileDir has to point there, with its trailing separator.
        gFileDir = dir.string() + "/";
    }
};

// Expected names are compared in order as well as in content. In the cycle case B leads back to
// "main" in lower case, which must be recognised as the MAIN already listed, otherwise the
// collection would take it twice.
TEST_F(Collection, FilesAreCollectedOnceInTheOrderFound) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::vector<Row>>> files;  // the first is the start file
        Names collected;
    } cases[] = {
        {"a cycle", {{"MAIN", {Goto("B")}}, {"B", {Goto("main")}}}, {"MAIN", "B"}},
        {"a blank destination takes the button's file name", {{"MAIN", {Goto("", "C")}}, {"C", {}}}, {"MAIN", "C"}},
        {"Answer buttons add their answer file, Keypad buttons their file name",
         {{"MAIN",
           {{{"dbObjType", "20"}, {"dbCommon1C", "ANS"}, {"dbFileName", "NOTTHIS"}},
            {{"dbObjType", "115"}, {"dbCommon1C", "NOTTHIS"}, {"dbFileName", "KEY"}}}},
          {"ANS", {}},
          {"KEY", {}},
          {"NOTTHIS", {}}},
         {"MAIN", "ANS", "KEY"}},
        {"a button is known by the name it adds, not by another field that names a listed file",
         {{"MAIN", {Goto("NEW", "MAIN")}}, {"NEW", {}}},
         {"MAIN", "NEW"}},
        {"a file without objects table is not mastered",
         {{"MAIN", {Goto("NOWHERE"), Goto("B")}}, {"B", {}}},
         {"MAIN", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tables of the previous case are removed first. A file counts as existing when its
        // objects table does, so a leftover .STU could turn a dead reference into a collected
        // file.
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".STU") fs::remove(entry.path());
        for (const auto& [name, rows] : c.files) WriteObjects(path(name), rows);
        gAppStartFile = c.files.front().first;
        EXPECT_EQ(CollectApplicationFiles(), c.collected);
    }
}

TEST_F(Collection, AChainOfMoreThan99FilesIsCollectedWhole) {
    Names expected;
    for (int n = 1; n <= 120; ++n) {
        const std::string name = "F" + std::to_string(n);
        // Each file leads only to the next and F120 has no rows, so losing one link would cut off
        // all files behind it. Names such as F1, F10 and F100 also show that they are compared
        // whole, not by prefix.
        WriteObjects(path(name), n < 120 ? std::vector<Row>{Goto("F" + std::to_string(n + 1))} : std::vector<Row>{});
        expected.push_back(name);
    }
    gAppStartFile = "F1";
    EXPECT_EQ(CollectApplicationFiles(), expected);
}

// Two files SHOW and TOUR with their media, an open file HOME, the run-time set in the program directory
// (without devprep), and an empty master directory.
class Mastering : public AppsTest {
protected:
    void SetUp() override {
        AppsTest::SetUp();
        MakeFileSet("HOME", {"ONE"});
        ClearChangeFlags();
        gProgramDir = dir.string();  // File > New read the settings again
        prompter.messages.clear();
        // devprep is left out of the run-time set, so every Windows run begins with a question
        // about it. The expected message lists of the tests below count on that.
        for (const char* name : {"libobutil.so", "libcorvane_imagefile.so", "libanimctl.so", "libcorvane_media.so", "libcorvane_capture.so", "obwin", "serial.ob"})
            Write(name, std::string("run-time ") + name);
        Write("ob.ini", "[PathInfo]\r\nBackGroundPath=C:\\OLD\r\n[Misc]\r\nUseIcons=0\r\n");
        Write("media/A.WAV", "sound A of SHOW");
        Write("B.WAV", "sound B");
        Write("media/DOC.TXT", "a document");
        Write("btn.tga", "button image");
        Write("PIC1.TGA", "picture 1");
        Write("pics/PIC2.TGA", "picture 2");
        // This file shares its name with media/A.WAV but not its bytes. Both end up as SOUND/A.WAV
        // in the master, which is what provokes the warning about two versions.
        Write("other/A.WAV", "sound A of TOUR, other bytes");
        Write("BACK1.TGA", "background beside the file");
        Write("backs/BACK2.TGA", "background in the background path");
        // Same times, other contents: the warning follows the contents.
        const auto when = fs::last_write_time(dir / "media/A.WAV");
        fs::last_write_time(dir / "other/A.WAV", when);
        // BACK2.TGA lies only in backs, so it can be found through gBackgroundPath alone, while
        // BACK1.TGA lies beside the file and is not in that directory.
        gBackgroundPath = (dir / "backs").string();
        // The object type decides the master's subdirectory: 51 goes to SOUND, 75 to TEXT and 60
        // to MPEG. The type 5 row names no file itself; its dbObjNum 7 belongs with the column P7
        // of the folders table, where each folder has its own image.
        WriteObjects(path("SHOW"), {{{"dbObjType", "51"}, {"dbFileName", "media\\A.WAV"}, {"dbButtImg", "btn.tga"}},
                                    {{"dbObjType", "51"}, {"dbFileName", "B.WAV"}},
                                    {{"dbObjType", "75"}, {"dbFileName", "media/DOC.TXT"}},
                                    {{"dbObjType", "60"}, {"dbFileName", "MISSING.MPG"}},
                                    {{"dbObjType", "5"}, {"dbObjNum", "7"}},
                                    {{"dbObjType", "45"}, {"dbButtImg", "NOIMAGE.TGA"}},
                                    {{"dbObjType", "48"}, {"dbFileName", "media\\.."}}});
        WriteFolders(path("SHOW"), {{"P7", 48}},
                     {{{"dbOwnFID", "1"}, {"P7", "PIC1.TGA"}},
                      {{"dbOwnFID", "2"}, {"P7", "pics\\PIC2.TGA"}},
                      {{"dbOwnFID", "3"}, {"P7", "NOPE.TGA"}}});
        // The four rows cover a background with a directory part, one found through the background
        // path, a colour that is no file and must stay untouched, and a file that exists nowhere.
        WriteScreens(path("SHOW"), {{{"dbOwnFID", "1"}, {"dbBackGrnd", ".\\BACK1.TGA"}},
                                    {{"dbOwnFID", "2"}, {"dbBackGrnd", "BACK2.TGA"}},
                                    {{"dbOwnFID", "3"}, {"dbBackGrnd", "COLOR 255"}},
                                    {{"dbOwnFID", "4"}, {"dbBackGrnd", "GONE.TGA"}}});
        WriteObjects(path("TOUR"), {{{"dbObjType", "51"}, {"dbFileName", "other\\A.WAV"}}});
        ASSERT_TRUE(WriteApplicationFile(path("SHOW.APP"), "SHOW", "ONE", "1"));
        gAppFile = path("SHOW.APP");
        gAppOpen = true;
        gMasterDir = path("MASTER");
        fs::create_directories(dir / "MASTER");
    }
    // Makes missing parent directories, so names like "pics/PIC2.TGA" need no preparation. The
    // stream is a temporary and closes at the end of the statement, so the bytes are on disk
    // before the next line runs.
    void Write(const std::string& name, const std::string& bytes) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // The name is inserted as given. Callers must pass it in the spelling the message uses, for
    // instance "MEDIA\.." in capitals although the table holds "media\..".
    std::string Ask(const std::string& what) const { return "Could Not Copy File '" + what + "'.  Continue?"; }
    // cmp prints nothing and succeeds only for equal files, so the output is exactly "same" and a
    // line end in that case alone. A difference or a missing file gives something else and hence
    // false.
    bool SameBytes(const std::string& a, const std::string& b) {
        return Run("cmp " + (dir / a).string() + " " + (dir / b).string() + " && echo same") == "same\n";
    }
};

TEST_F(Mastering, AWindowsMasterHoldsEveryFileWithItsReferenceRewritten) {
    EXPECT_TRUE(MasterFiles({"SHOW", "TOUR"}, kMasterWindows));
    // The order shows the path of a run: the run-time set first, then the backgrounds of SHOW,
    // then its objects row by row, then TOUR with the clash over A.WAV. No answers are queued, yet
    // the run goes on after each question, so the prompter's default counts as Yes. The missing
    // button image NOIMAGE.TGA raises no question.
    EXPECT_EQ(prompter.messages,
              (Names{Ask(UpperCase(gProgramDir + "\\devprep")), Ask("GONE.TGA"), Ask("MISSING.MPG"), Ask("NOPE.TGA"),
                     Ask("MEDIA\\.."), "Warning:  Mastering Two Versions of A.WAV.", "Mastering Complete"}));
    for (const char* name : {"libobutil.so", "libcorvane_imagefile.so", "libanimctl.so", "libcorvane_media.so", "libcorvane_capture.so", "obwin", "serial.ob"})
        EXPECT_TRUE(SameBytes(name, std::string("MASTER/") + name)) << name;
    EXPECT_TRUE(SameBytes("SHOW.APP", "MASTER/SHOW.APP"));
    for (const char* ext : {".STU", ".SCR", ".DBF"}) EXPECT_TRUE(exists("MASTER/SHOW" + std::string(ext))) << ext;
    struct Copy {
        const char* source;
        const char* master;
    } copies[] = {{"B.WAV", "SOUND/B.WAV"},
                  {"other/A.WAV", "SOUND/A.WAV"},  // the later copy wins
                  {"media/DOC.TXT", "TEXT/DOC.TXT"},
                  {"btn.tga", "Images/btn.tga"},
                  {"PIC1.TGA", "Images/PIC1.TGA"},
                  {"pics/PIC2.TGA", "Images/PIC2.TGA"},
                  {"BACK1.TGA", "BackGrnd/BACK1.TGA"},
                  {"backs/BACK2.TGA", "BackGrnd/BACK2.TGA"}};
    // SHOW is mastered before TOUR, so TOUR's A.WAV overwrites the one SHOW put into SOUND, and
    // the table of SHOW then refers to TOUR's sound.
    for (const Copy& c : copies) EXPECT_TRUE(SameBytes(c.source, std::string("MASTER/") + c.master)) << c.master;

    // References are rewritten even when the file could not be copied, as with MPEG\MISSING.MPG
    // and IMAGES\NOIMAGE.TGA. The prefix is written IMAGES although the directory on disk is
    // spelled Images.
    EXPECT_EQ(ReadTable(path("MASTER/SHOW.STU"), {"dbFileName", "dbButtImg"}),
              (std::vector<Names>{{"SOUND\\A.WAV", "IMAGES\\btn.tga"},
                                  {"SOUND\\B.WAV", ""},
                                  {"TEXT\\DOC.TXT", ""},
                                  {"MPEG\\MISSING.MPG", ""},
                                  {"", ""},
                                  {"", "IMAGES\\NOIMAGE.TGA"},
                                  {"media\\..", ""}}));  // no file name: nothing to copy, nothing rewritten
    EXPECT_EQ(ReadTable(path("MASTER/SHOW.DBF"), {"P7"}),
              (std::vector<Names>{{"IMAGES\\PIC1.TGA"}, {"IMAGES\\PIC2.TGA"}, {"IMAGES\\NOPE.TGA"}}));
    // A background with a directory is found by its name alone in the master.
    EXPECT_EQ(ReadTable(path("MASTER/SHOW.SCR"), {"dbBackGrnd"}),
              (std::vector<Names>{{"BACK1.TGA"}, {"BACK2.TGA"}, {"COLOR 255"}, {"GONE.TGA"}}));
    const std::string ini = path("MASTER/ob.ini");
    // The default "?" would come back if a key were absent. UseIcons still reading "0" below shows
    // that the copied settings were edited in place rather than written anew.
    EXPECT_EQ(profile::GetPrivateProfileString("PathInfo", "BackGroundPath", "?", 64, ini), "Backgrnd");
    EXPECT_EQ(profile::GetPrivateProfileString("PathInfo", "OBPath", "?", 64, ini), "");
    EXPECT_EQ(profile::GetPrivateProfileString("Misc", "UseIcons", "?", 64, ini), "0");
    // The sources stay as they were; the open file's tables are open again.
    EXPECT_EQ(ReadTable(path("SHOW.STU"), {"dbFileName"})[0], Names{"media\\A.WAV"});
    ASSERT_GT(gSTU.table, 0);
    // HOME has one folder and SHOW has three, so a count of 1 tells that the open file's own
    // tables came back and not those of a mastered file.
    EXPECT_EQ(d4RecCount(gDBF.table), 1);
    EXPECT_NE(gSTU.dbObjType, 0);
}

// ReadTable could share a mistake with the code that writes the tables, so a separate DBF reader
// has to agree on the rewritten fields and on the number of records.
TEST_F(Mastering, PythonDbfReadsTheMastersRewrittenTables) {
    ASSERT_TRUE(MasterFiles({"SHOW"}, kMasterWindows));
    const std::string script = R"PY(
import sys, dbf, shutil
d = sys.argv[1]
for ext, field in (("STU", "dbfilename"), ("DBF", "p7"), ("SCR", "dbbackgrnd")):
    shutil.copy(d + "/SHOW." + ext, d + "/peer.dbf")  # the reader wants the usual extension
    t = dbf.Table(d + "/peer.dbf"); t.open()
    print(ext, [r[field].strip() for r in t])
    t.close()
)PY";
    { std::ofstream(dir / "read.py") << script; }
    // Error output is merged into the result, so that a Python traceback appears in the failure
    // message instead of vanishing.
    const std::string out = Run("/usr/bin/python3 " + path("read.py") + " " + path("MASTER") + " 2>&1");
    // Python prints each backslash of a string in a list twice, and the C++ literal doubles it
    // once more: SOUND\A.WAV in the table is four backslashes here.
    EXPECT_NE(out.find("STU ['SOUND\\\\A.WAV', 'SOUND\\\\B.WAV', 'TEXT\\\\DOC.TXT', 'MPEG\\\\MISSING.MPG', '', '', "
                       "'media\\\\..']"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("DBF ['IMAGES\\\\PIC1.TGA', 'IMAGES\\\\PIC2.TGA', 'IMAGES\\\\NOPE.TGA']"), std::string::npos)
        << out;
    EXPECT_NE(out.find("SCR ['BACK1.TGA', 'BACK2.TGA', 'COLOR 255', 'GONE.TGA']"), std::string::npos) << out;
}

// The second run goes to another directory and must ask every question again. A record of failed
// files kept from the first run would shorten its list.
TEST_F(Mastering, EachRunReportsItsOwnFailures) {
    for (const char* master : {"MASTER", "MASTER2"}) {
        SCOPED_TRACE(master);
        fs::create_directories(dir / master);
        gMasterDir = path(master);
        prompter.messages.clear();
        EXPECT_TRUE(MasterFiles({"SHOW"}, kMasterWindows));
        EXPECT_EQ(prompter.messages,
                  (Names{Ask(UpperCase(gProgramDir + "\\devprep")), Ask("GONE.TGA"), Ask("MISSING.MPG"),
                         Ask("NOPE.TGA"), Ask("MEDIA\\.."), "Mastering Complete"}));
    }
}

// The first case says No at devprep, before any table is copied. The second says Yes to devprep
// and GONE.TGA and No at MISSING.MPG, by which time SHOW.STU is already in the master.
TEST_F(Mastering, NoStopsTheRunWithoutCompletion) {
    struct Case {
        int questionsBeforeNo;  // answered Yes before the No
        Names asked;
        bool tablesCopied;
    } cases[] = {{0, {Ask(UpperCase(gProgramDir + "\\devprep"))}, false},
                 {2, {Ask(UpperCase(gProgramDir + "\\devprep")), Ask("GONE.TGA"), Ask("MISSING.MPG")}, true}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.questionsBeforeNo);
        gMasterDir = path("STOP" + std::to_string(++run));
        fs::create_directories(gMasterDir);
        prompter.messages.clear();
        // The prompter hands out its answers in order: with 2 the queue is Yes, Yes, No. A run
        // that asked more after the No would show up as extra entries in the messages.
        prompter.answers.assign(c.questionsBeforeNo, forms::IDYES);
        prompter.answers.push_back(forms::IDNO);
        EXPECT_FALSE(MasterFiles({"SHOW", "TOUR"}, kMasterWindows));
        EXPECT_EQ(prompter.messages, c.asked);
        EXPECT_EQ(fs::exists(fs::path(gMasterDir) / "SHOW.STU"), c.tablesCopied);
        // PIC1.TGA belongs to the type 5 row, which comes after the MISSING.MPG row, so its
        // absence shows that no later row was handled.
        EXPECT_FALSE(fs::exists(fs::path(gMasterDir) / "Images" / "PIC1.TGA")) << "no object after the stop";
        ASSERT_GT(gSTU.table, 0);
        EXPECT_EQ(d4RecCount(gDBF.table), 1);
    }
}

TEST_F(Mastering, AnInstalledSystemsLibrariesComeFromTheSystemDirectory) {
    // As installed: the libraries in the system directory only, except one a build left beside the program.
    const fs::path system = dosfs::hostPath(dosfs::systemDirectory());
    fs::create_directories(system);
    for (const char* name : {"libobutil.so", "libcorvane_imagefile.so", "libanimctl.so"}) {
        // The copies made by SetUp must go, or the libraries would still be found beside the
        // program and the system directory would never be tried.
        fs::remove(dir / name);
        std::ofstream(system / name, std::ios::binary) << "installed " << name;
    }
    // libanimctl.so now exists in both places with different contents, so the copy in the master
    // tells which place is searched first.
    Write("libanimctl.so", "beside the program");
    EXPECT_TRUE(MasterFiles({"SHOW"}, kMasterWindows));
    // Questions about run-time files show the name in capitals, so a library that was not found
    // would leave a message ending its name in .SO and a quote.
    for (const std::string& m : prompter.messages) EXPECT_EQ(m.find(".SO'"), std::string::npos) << m;
    const auto master = [&](const char* name) { return dosfs::readFile(path(std::string("MASTER/") + name)); };
    EXPECT_EQ(master("libobutil.so"), "installed libobutil.so");
    EXPECT_EQ(master("libcorvane_imagefile.so"), "installed libcorvane_imagefile.so");
    EXPECT_EQ(master("libanimctl.so"), "beside the program") << "the copy the program itself loads";
}

// EMPTY has neither objects nor backgrounds, so nothing in its tables can trigger the change of
// the settings; it has to be a step of the run itself.
TEST_F(Mastering, TheMastersSettingsChangeAlsoWithoutObjects) {
    WriteObjects(path("EMPTY"), {});
    WriteScreens(path("EMPTY"), {});
    EXPECT_TRUE(MasterFiles({"EMPTY"}, kMasterWindows));
    EXPECT_EQ(profile::GetPrivateProfileString("PathInfo", "BackGroundPath", "?", 64, path("MASTER/ob.ini")),
              "Backgrnd");
    EXPECT_EQ(profile::GetPrivateProfileString("PathInfo", "OBPath", "?", 64, path("MASTER/ob.ini")), "");
}

// Application > Master up to the Application Master dialog, which is cancelled.
class MasterCommand : public Mastering {
protected:
    // Runs the command with the directory typed into the chooser; the master dialog, when it is expected,
    // is cancelled.
    void RunWith(const std::string& directory, bool masterDialog) {
        // The answers must be set up before MasterApplication is called, since that call does not
        // return while a dialog is open. They are kept in local variables so that they last until
        // the command has ended.
        auto chooser = testsupport::answerNextModal<frmSelectDir>([&](frmSelectDir& d) {
            EXPECT_EQ(d.windowTitle(), "Select Master Directory");
            EXPECT_EQ(d.txtDirectory->text().toStdString(), gProgramDir + "\\SHOW") << "the proposal";
            d.txtDirectory->setText(QString::fromStdString(directory));
            d.cmdOK->click();
        });
        // The answer to the master dialog is only set up when that dialog is expected, and the
        // optional lets it outlive the if statement.
        std::optional<testsupport::ModalAnswer> dialog;
        if (masterDialog)
            dialog.emplace(testsupport::answerNextModal<frmAppMaster>([](frmAppMaster& d) { d.cmdCancel->click(); }));
        MasterApplication();
    }
};

TEST_F(MasterCommand, RefusesUnsavedChangesAMissingStartFileAndADirectoryWithFiles) {
    gStuChanged = true;
    MasterApplication();
    EXPECT_EQ(prompter.messages, Names{"Must Save All Files Before Beginning Mastering Process"});
    ClearChangeFlags();
    prompter.messages.clear();
    // A value typed into the open data-field editor is written back first, and so is a change.
    fileStoreLinks().saveDataFieldEdit = [] { gDbfChanged = true; };
    // The hook raises gDbfChanged only when it is called, so the refusal appears only if the
    // command writes back the open editor before it looks at the change flags.
    MasterApplication();
    // The hook is global. Left in place, it would mark a change again on each later call, and the
    // start file and directory checks below would never be reached.
    fileStoreLinks().saveDataFieldEdit = nullptr;
    EXPECT_EQ(prompter.messages, Names{"Must Save All Files Before Beginning Mastering Process"});
    ClearChangeFlags();
    prompter.messages.clear();
    gAppStartFile = "NOPE";
    // No answer to the chooser is set up here: a missing start file is refused before any
    // directory is asked for.
    MasterApplication();
    EXPECT_EQ(prompter.messages, Names{"File 'NOPE' Not Found"});
    gAppStartFile = "SHOW";
    prompter.messages.clear();
    std::ofstream(dir / "MASTER" / "old.txt") << "x";
    RunWith(path("MASTER"), false);
    EXPECT_EQ(prompter.messages, Names{"ERROR: Directory not Empty"});
}

TEST_F(MasterCommand, TakesADirectoryOfSubdirectoriesAndMakesAMissingOneAsSpelled) {
    fs::create_directories(dir / "MASTER" / "sub");
    std::ofstream(dir / "MASTER" / ".hidden") << "x";
    // Only visible plain files make a directory count as not empty; the subdirectory and the dot
    // file do not. An existing directory is also not offered for removal when the dialog is
    // cancelled, so no message is expected.
    RunWith(path("MASTER"), true);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front();
    EXPECT_EQ(gMasterDir, path("MASTER"));

    // A new directory: made on Yes, offered for removal when the dialog is cancelled.
    prompter.answers = {forms::IDYES, forms::IDYES};
    // The first Yes makes the directory, the second removes it after the cancel. The questions
    // show the path in capitals, while gMasterDir must keep the typed spelling, which matters
    // where file names are case-sensitive.
    RunWith(path("new/Master"), true);
    EXPECT_EQ(gMasterDir, path("new/Master")) << "the spelling chosen";
    EXPECT_EQ(prompter.messages, (Names{"Directory '" + UpperCase(path("new/Master")) + "' Does not Exist.  Create it?",
                                        "Delete Directory '" + UpperCase(path("new/Master")) + "'"}));
    EXPECT_FALSE(fs::exists(dir / "new")) << "both levels made are removed";
    // No: nothing is made and the dialog is not shown.
    prompter.messages.clear();
    prompter.answers = {forms::IDNO};
    RunWith(path("new/Master"), false);
    EXPECT_FALSE(fs::exists(dir / "new"));
}

TEST_F(MasterCommand, TheDirectoryChooserListsAndHandsBackTheText) {
    fs::create_directories(dir / "pick" / "alpha");
    fs::create_directories(dir / "pick" / "beta");
    // gNameInput serves both ways: it proposes the text when the form is built and takes the text
    // back on OK. Since pick/new does not exist, the list shows its parent, pick.
    gNameInput = path("pick/new");
    frmSelectDir form;
    EXPECT_EQ(form.txtDirectory->text().toStdString(), path("pick/new"));
    EXPECT_EQ(form.listedDirectory(), path("pick"));
    Names listed;
    for (int i = 0; i < form.Dir1->count(); ++i) listed.push_back(form.Dir1->item(i)->text().toStdString());
    EXPECT_EQ(listed, (Names{"..", "alpha", "beta"}));
    // Item 0 is "..", so index 2 is beta. The signal is emitted directly, standing in for a double
    // click or the Enter key.
    form.Dir1->itemActivated(form.Dir1->item(2));
    EXPECT_EQ(form.txtDirectory->text().toStdString(), path("pick/beta"));
    form.txtDirectory->setText("typed");
    form.cmdOK_Click();
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gNameInput, "typed");
    // The OK before left gCancelled false, so the true expected below can only come from this
    // second form.
    frmSelectDir other;
    other.cmdCancel_Click();
    EXPECT_TRUE(gCancelled);
}

TEST_F(Mastering, FileNameOnlyTakesThePartAfterEitherSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\A\\B.WAV", "B.WAV"}, {"a/b/c.txt", "c.txt"}, {"NAME", "NAME"}, {"", ""}, {"DIR\\", ""}, {"x\\..", ".."}};
    for (const auto& [path, name] : cases) EXPECT_EQ(FileNameOnly(path), name) << path;
    // Only relative references get gFileDir in front. A drive letter or a leading separator of
    // either kind marks a full path, and the reference's own separators stay as written, giving
    // C:\SHOWS\sub/a.wav.
    gFileDir = "C:\\SHOWS\\";
    const std::pair<const char*, const char*> sources[] = {{"SOUND\\A.WAV", "C:\\SHOWS\\SOUND\\A.WAV"},
                                                           {"A.WAV", "C:\\SHOWS\\A.WAV"},
                                                           {"D:\\M\\A.WAV", "D:\\M\\A.WAV"},
                                                           {"\\M\\A.WAV", "\\M\\A.WAV"},
                                                           {"/srv/a.wav", "/srv/a.wav"},
                                                           {"sub/a.wav", "C:\\SHOWS\\sub/a.wav"}};
    for (const auto& [reference, source] : sources) EXPECT_EQ(ReferenceSource(reference), source) << reference;
}

}  // namespace
