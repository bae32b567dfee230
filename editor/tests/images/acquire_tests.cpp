// Image acquisition over file sets made in code and sources ImageMagick made (a 4-bit PCX written here,
// which ImageMagick cannot write): the stored file's type, depth, size and pixels by display depth and
// field format, the column as python3-dbf reads it, automatic names, the aspect sizes, the refusals
// (no column yet, a name too long, an unreadable source) and replacing, with no temporary file left.
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/drawservices.h"
#include "core/fileset.h"
#include "editor/images/acquire.h"
#include "editor/images/imageforms.h"
#include "image_fixture.h"
#include "platform/dosfs/dosfs.h"
#include "platform/xbase/kit.h"
#include "present/objectload.h"
#include "present/render.h"
#include "testsupport/modal_answer.h"

namespace fs = std::filesystem;

namespace {

// The two colours differ by exchanged red and blue, so a reader or writer that mixes up the order
// of the channels shows the halves swapped and fails the pixel checks.
constexpr std::uint32_t kLeft = 0xCC3333, kRight = 0x3333CC;  // the sources' two halves, 0xRRGGBB

// A 16-colour PCX (four bit planes) of w x h, left half palette entry 1, right half entry 2.
void WritePcx4(const fs::path& file, int w, int h) {
    // The 128 bytes are the PCX header; whatever is not set below stays 0. The pixel data is
    // appended behind it.
    std::vector<unsigned char> b(128, 0);
    b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 1;
    // The header holds the last coordinate and not the size, low byte first: a width of 64 is
    // written as 63, 0.
    b[8] = static_cast<unsigned char>(w - 1), b[9] = static_cast<unsigned char>((w - 1) >> 8);
    b[10] = static_cast<unsigned char>(h - 1), b[11] = static_cast<unsigned char>((h - 1) >> 8);
    b[12] = b[14] = 72;
    const std::uint32_t colours[3] = {0x000000, kLeft, kRight};
    for (int i = 0; i < 3; ++i) {
        b[16 + i * 3] = static_cast<unsigned char>(colours[i] >> 16);
        b[17 + i * 3] = static_cast<unsigned char>(colours[i] >> 8);
        b[18 + i * 3] = static_cast<unsigned char>(colours[i]);
    }
    b[65] = 4;
    // Bytes per line of one plane, rounded up to an even number as PCX asks: 64 pixels take 8
    // bytes, 65 take 10.
    const int perLine = ((w + 15) / 16) * 2;
    b[66] = static_cast<unsigned char>(perLine), b[67] = static_cast<unsigned char>(perLine >> 8);
    b[68] = 1;
    for (int y = 0; y < h; ++y)
        for (int plane = 0; plane < 4; ++plane)
            for (int byte = 0; byte < perLine; ++byte) {
                unsigned char bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = byte * 8 + bit;
                    // Bits beyond the width pad the line with entry 0. Entry 1 sets a bit in plane
                    // 0 alone and entry 2 in plane 1 alone, so the other two planes are all zero.
                    const int index = x >= w ? 0 : (x < w / 2 ? 1 : 2);
                    if (index & (1 << plane)) bits |= static_cast<unsigned char>(0x80 >> bit);
                }
                // The top two bits mark a run and the low six hold its length. A data byte of 0xC0
                // or more, such as the 0xFF of eight left-half pixels, would be read as a run
                // length if it stood by itself.
                b.push_back(0xC1);  // every byte as a run of one
                b.push_back(bits);
            }
    // Binary mode keeps the bytes as they are. The stream is a temporary, so the file is closed at
    // the end of the statement and can be read at once.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Compares the three channels one by one; a difference equal to the tolerance still passes. 0xCC
// against 0xC8 differs by 4 and is near at 8.
bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

std::string RunCommand(const std::string& command) {
    // Collects the standard output and drops the closing newlines, so that a one-line answer
    // compares directly. An empty result means no output or a command that could not be started.
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    ::pclose(p);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

class Acquire : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        // The field must exist before the file set is opened, because that is when it gets its
        // column; a field added later is refused, as a test below shows. The edges count, so 0 to
        // 199 by 0 to 99 is 200 by 100 pixels.
        field = AddObject(PhotoField(0, 0, 199, 99));
        OpenFileSet();
        gImageSavePath = "R:";  // the test's folder as a drive, so that names fit the column
        BuildScreenObjectList();
        MakeFieldCurrent(field);
    }
    // Moves the object table to the record and loads it into gSTU.object, which is what the import
    // and Column work on. It has to be repeated after the record is changed in the table.
    void MakeFieldCurrent(long recno) {
        d4go(gSTU.table, recno);
        LoadObjectRecord();
    }
    std::string Column() {
        d4go(gDBF.table, 1);
        // The column is named after the current object's number, P1 for object 1, so the result
        // depends on the last MakeFieldCurrent. SetColumn below writes P1 whatever field is
        // current.
        return TrimBlanks(FieldText(d4field(gDBF.table, "P" + std::to_string(gSTU.object.objNum))));
    }
    void SetColumn(const std::string& value) {
        d4go(gDBF.table, 1);
        f4assign(d4field(gDBF.table, "P1"), value);
        // f4assign changes the record buffer; the flush writes it to the table.
        d4flush(gDBF.table);
    }
    // Imports source into the current field through the import dialog, its name typed.
    int Import(const std::string& source, bool keepAspect = false) {
        // The answer has to be set up before the import starts, since that call does not return
        // until its dialog has closed. The returned object is kept in a variable until then.
        auto dialog = testsupport::answerNextModal<frmImportName>([&](frmImportName& d) {
            d.txtFileName->setText(QString::fromStdString(source));
            d.Check3D1->setChecked(keepAspect);
            d.cmdOK->click();
        });
        // Action 7 imports and 5 captures, as the refusal texts below show. The result is -1 for a
        // stored image and 0 when nothing was stored.
        return AcquireImageIntoField(7);
    }
    void MakeSources() {
        ASSERT_TRUE(Convert("-size 32x32 xc:'#CC3333' -size 32x32 xc:'#3333CC' +append -type TrueColor -depth 8", Path("halves24.tga")));
        ASSERT_TRUE(Convert("-size 32x32 xc:'#CC3333' -size 32x32 xc:'#3333CC' +append -type Palette", Path("halves8.pcx")));
        WritePcx4(dir / "halves4.pcx", 64, 32);
        // Checks the handmade file with another reader first, so that a mistake in WritePcx4 is
        // not taken for one in the import.
        ASSERT_EQ(Geometry(Path("halves4.pcx")), "PCX 64 32") << "ImageMagick reads the 16-colour PCX";
    }
    // Record number of SetUp's photo field in the object table.
    long field = 0;
};

TEST_F(Acquire, AnImportIsStoredByTheDisplaysDepthAndTheFieldsFormat) {
    if (!HavePeers()) GTEST_SKIP() << "ImageMagick's convert and identify are not installed";
    MakeSources();
    // A TGA for a 16-bit display keeps 16 bits from a true-colour source but stores a palette
    // source with 8; an 8-bit display gives 8 in both. The tolerance of 8 covers the loss of a
    // 16-bit pixel, where five bits turn 0xCC into 0xC8; 48 leaves room for the nearest colour of
    // a palette. The stored names count on from row to row, so the order of the rows matters.
    struct Case {
        const char* source;
        int depth;          // of the display
        const char* option;  // 1 TGA, 2 PCX
        const char* stored;  // the name given
        const char* format;  // identify's
        int type, bits;      // TGA image type and pixel depth; for PCX bits per pixel and 0
        int tolerance;
    } cases[] = {
        {"halves24.tga", 16, "1", "P0000001.TGA", "TGA", 2, 16, 8},
        {"halves24.tga", 8, "1", "P0000002.TGA", "TGA", 1, 8, 48},
        {"halves24.tga", 16, "2", "P0000003.PCX", "PCX", 8, 0, 48},
        {"halves8.pcx", 16, "1", "P0000004.TGA", "TGA", 1, 8, 8},
        {"halves4.pcx", 16, "1", "P0000005.TGA", "TGA", 1, 8, 8},
        {"halves8.pcx", 8, "2", "P0000006.PCX", "PCX", 8, 0, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " at " + std::to_string(c.depth) + " bits, option " + c.option);
        UseDepth(c.depth);
        d4go(gSTU.table, field);
        f4assign(gSTU.dbOptions, c.option);
        d4flush(gSTU.table);
        // The option was changed in the table, so the record is loaded again to bring it into
        // gSTU.object.
        MakeFieldCurrent(field);
        // An empty column means that there is no old image to ask about, which is why no prompt is
        // expected.
        SetColumn("");
        files.prompts.clear();
        EXPECT_EQ(Import(Path(c.source)), -1);
        // The text after the check is evaluated only when it fails, and then there is a first
        // prompt to show.
        EXPECT_TRUE(files.prompts.empty()) << files.prompts.front();
        const std::string stored = std::string("R:\\") + c.stored;
        EXPECT_EQ(Column(), stored);
        const std::string file = (dir / c.stored).string();
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(Geometry(file), std::string(c.format) + " 200 100") << "scaled to the field";
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> head(128);
        in.read(reinterpret_cast<char*>(head.data()), 128);
        if (std::string(c.format) == "TGA") {
            // Byte 2 of a TGA header is the image type, 1 with a palette and 2 for true colour;
            // byte 16 is the bits per pixel.
            EXPECT_EQ(head[2], c.type);
            EXPECT_EQ(head[16], c.bits);
        } else {
            EXPECT_EQ(head[0], 10);
            // Bits per plane times the number of planes: one plane of 8 bits and eight planes of 1
            // bit would both give 8.
            EXPECT_EQ(head[3] * head[65], c.type) << "bits per pixel";
        }
        // Sampled at 20 and 180 of 200, well away from the seam at 100 where scaling may blend the
        // two colours.
        EXPECT_TRUE(near(PixelAt(file, 20, 50), kLeft, c.tolerance)) << std::hex << PixelAt(file, 20, 50);
        EXPECT_TRUE(near(PixelAt(file, 180, 50), kRight, c.tolerance)) << std::hex << PixelAt(file, 180, 50);
        EXPECT_TRUE(TemporaryFilesLeft().empty());
        EXPECT_TRUE(gDbfChanged);
    }
    // The column as another program reads it.
    fs::copy_file(dir / "T.WDB", dir / "folders.dbf");
    // Error output is joined to the normal output, so a failing Python run shows its reason in the
    // comparison below.
    const std::string read = RunCommand("/usr/bin/python3 -c \"import dbf; t = dbf.Table('" + Path("folders.dbf") +
                                 "'); t.open(); print(t[0].p1.strip())\" 2>&1");
    EXPECT_EQ(read, "R:\\P0000006.PCX");
}

TEST_F(Acquire, MaintainAspectRatioFitsTheImageInsideTheField) {
    // The tighter side sets the scale: 640 x 480 into 200 x 100 is held by the height, 640 * 100 /
    // 480 = 133; into 100 x 200 by the width, 480 * 100 / 640 = 75. A side that would round down
    // to 0, as with 1 x 1000 into 1 x 1, becomes 1.
    struct Case {
        int imageWidth, imageHeight, fieldWidth, fieldHeight, width, height;
    } cases[] = {
        {640, 480, 200, 100, 133, 100}, {640, 480, 100, 200, 100, 75}, {100, 100, 50, 50, 50, 50},
        {1, 1000, 1, 1, 1, 1},          {1000, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        AspectSize(c.imageWidth, c.imageHeight, c.fieldWidth, c.fieldHeight, w, h);
        EXPECT_EQ(w, c.width) << c.imageWidth << "x" << c.imageHeight << " into " << c.fieldWidth << "x" << c.fieldHeight;
        EXPECT_EQ(h, c.height);
    }
    // Skipped only from here on: the sizes above are plain arithmetic and are checked without
    // ImageMagick.
    if (!HavePeers()) GTEST_SKIP() << "ImageMagick's convert and identify are not installed";
    ASSERT_TRUE(Convert("-size 640x480 xc:'#3366CC' -type TrueColor", Path("wide.tga")));
    EXPECT_EQ(Import(Path("wide.tga"), true), -1);
    EXPECT_TRUE(gKeepAspect);
    // The column holds a name on drive R:, which identify cannot open, so it is turned into the
    // host's path first.
    EXPECT_EQ(Geometry(dosfs::hostPath(Column())), "TGA 133 100");
    EXPECT_EQ(gSTU.object.x2, 199) << "the field keeps its rectangle";
}

TEST_F(Acquire, AnUnreadableSourceStopsWithItsMessageWhateverTheAspectChoice) {
    std::ofstream(dir / "broken.tga") << "no picture";
    // An old name in the column lets the check below tell a column left alone from one that was
    // cleared.
    SetColumn("C:\\OLD.TGA");
    for (bool aspect : {true, false}) {
        files.prompts.clear();
        EXPECT_EQ(Import(Path("broken.tga"), aspect), 0);
        ASSERT_EQ(files.prompts.size(), 1u);
        EXPECT_EQ(files.prompts[0], "Error Processing " + Path("broken.tga"));
        EXPECT_EQ(Column(), "C:\\OLD.TGA");
        EXPECT_TRUE(TemporaryFilesLeft().empty());
    }
    files.prompts.clear();
    EXPECT_EQ(Import(""), 0) << "no name: nothing at all";
    EXPECT_TRUE(files.prompts.empty());
}

TEST_F(Acquire, AutomaticNamesSkipFilesThatExist) {
    std::ofstream(dir / "P0000007.TGA") << "taken";
    // The count holds the last number used. 7 is tried next and is taken, so 8 is given and kept
    // as the new count; the PCX name then gets 9, as both file types share the count.
    gLastImageFile = 6;
    EXPECT_EQ(NextAutoImageName("TGA"), "R:\\P0000008.TGA");
    EXPECT_EQ(gLastImageFile, 8);
    EXPECT_EQ(NextAutoImageName("PCX"), "R:\\P0000009.PCX");
}

TEST_F(Acquire, AFieldWithoutItsColumnIsRefusedAndNothingIsAsked) {
    TestObject late;
    late.kind = 5, late.x1 = 300, late.y1 = 0, late.x2 = 399, late.y2 = 99, late.name = "Late";
    const long row = AddObject(late);
    // The field was added after SetUp opened the file set, so the open table has no column for it.
    MakeFieldCurrent(row);
    for (int action : {7, 5}) {
        files.prompts.clear();
        EXPECT_EQ(AcquireImageIntoField(action), 0);
        ASSERT_EQ(files.prompts.size(), 1u);
        EXPECT_EQ(files.prompts[0], std::string("You Must Save this File Before ") +
                                        (action == 7 ? "Importing" : "Captureing") + " an Image for 'Late'");
        EXPECT_EQ(files.flags[0], forms::MB_ICONINFORMATION);
    }
    // Holds for both actions: the refusal comes before any file dialog is opened.
    EXPECT_TRUE(files.dialogs.empty());
}

TEST_F(Acquire, ADestinationLongerThanTheColumnIsRefused) {
    if (!HavePeers()) GTEST_SKIP() << "ImageMagick's convert and identify are not installed";
    ASSERT_TRUE(Convert("-size 8x8 xc:red -type TrueColor", Path("red.tga")));
    // With automatic names off the destination is asked for in a save dialog, which files.paths
    // answers. The long folder name then takes the path over the 48 characters of the column.
    gImageAutoName = false;
    const fs::path deep = dir / "a-folder-whose-name-makes-the-path-far-too-long";
    fs::create_directories(deep);
    files.paths = {(deep / "picture.tga").string()};
    SetColumn("C:\\OLD.TGA");
    EXPECT_EQ(Import(Path("red.tga")), 0);
    ASSERT_FALSE(files.prompts.empty());
    EXPECT_NE(files.prompts.back().find("is Longer than 48 Characters"), std::string::npos) << files.prompts.back();
    EXPECT_EQ(Column(), "C:\\OLD.TGA");
    // The refusal comes before the picture is written, and the old name is still in the column.
    EXPECT_FALSE(fs::exists(deep / "picture.tga"));
    EXPECT_TRUE(TemporaryFilesLeft().empty());
    ASSERT_EQ(files.dialogs.size(), 1u);
    const forms::CommonDialogRequest& save = files.dialogs[0];
    EXPECT_EQ(save.dialogTitle, "Save Image File");
    EXPECT_EQ(save.filter, "Image Files (*.TGA)|*.TGA");
    EXPECT_EQ(save.defaultExt, "TGA");
    EXPECT_EQ(save.fileName, "*.TGA");
    EXPECT_EQ(save.flags, forms::OFN_OVERWRITEPROMPT);
}

TEST_F(Acquire, ReplacingAsksAboutTheOldFileAndDeletesItOnlyOnceTheNewOneIsRecorded) {
    if (!HavePeers()) GTEST_SKIP() << "ImageMagick's convert and identify are not installed";
    ASSERT_TRUE(Convert("-size 8x8 xc:red -type TrueColor", Path("red.tga")));
    struct Case {
        int answer;
        bool oldKept;
    } cases[] = {{forms::IDNO, true}, {forms::IDYES, false}};
    for (const Case& c : cases) {
        const std::string old = "R:\\OLD.TGA";
        // Written anew in each round, as the import may delete it.
        std::ofstream(Path("OLD.TGA")) << "old";
        SetColumn(old);
        files.prompts.clear();
        files.answers = {c.answer};
        EXPECT_EQ(Import(Path("red.tga")), -1);
        ASSERT_EQ(files.prompts.size(), 1u);
        // The new name is automatic and differs from round to round, so it is read back from the
        // column to build the expected question.
        const std::string added = Column();
        EXPECT_EQ(files.prompts[0], "You Are Replacing " + old + " with " + added + ".  Do you wish to delete " + old);
        EXPECT_EQ(fs::exists(Path("OLD.TGA")), c.oldKept);
        EXPECT_TRUE(fs::exists(dosfs::hostPath(added)));
    }
    // The destination chosen is the old file itself: no question, and it stays (with the new picture).
    gImageAutoName = false;
    const std::string same = Path("SAME.TGA");
    std::ofstream(same) << "old";
    SetColumn("R:\\SAME.TGA");
    files.prompts.clear();
    files.paths = {same};
    EXPECT_EQ(Import(Path("red.tga")), -1);
    EXPECT_TRUE(files.prompts.empty());
    // The file held the word "old" and now reads as a picture of the field's size, so it was
    // overwritten and not just kept.
    EXPECT_EQ(Geometry(same), "TGA 200 100");
}

TEST_F(Acquire, TheImportDialogsPickerFillsTheNameAndTheImageDirectory) {
    const std::string picked = Path("pick.tga");
    files.paths = {picked};
    auto dialog = testsupport::answerNextModal<frmImportName>([&](frmImportName& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Import Image");
        // The picker is called directly while the dialog is open. It is given a host path and has
        // to show the DOS form in the box.
        d.pctMore_Click();
        EXPECT_EQ(d.txtFileName->text().toStdString(), dosfs::dosPath(picked));
        d.Check3D1->setChecked(true);
        d.cmdOK->click();
    });
    EXPECT_EQ(AskImportName(""), dosfs::dosPath(picked));
    EXPECT_TRUE(gKeepAspect);
    EXPECT_EQ(gIMGPath, "R:\\") << "a drive alone gets its backslash";
    ASSERT_EQ(files.dialogs.size(), 1u);
    EXPECT_EQ(files.dialogs[0].dialogTitle, "Select Image File");
    EXPECT_EQ(files.dialogs[0].defaultExt, "TGA");
    EXPECT_EQ(files.dialogs[0].fileName, "*.TGA");
    EXPECT_EQ(files.dialogs[0].flags, forms::OFN_FILEMUSTEXIST);
    // Deeper down, the image directory is the picked file's directory as it is written, without a
    // closing backslash.
    fs::create_directories(dir / "PICS");
    const std::string deeper = (dir / "PICS" / "far.tga").string();
    std::ofstream(deeper) << "x";
    files.paths = {deeper};
    auto again = testsupport::answerNextModal<frmImportName>([](frmImportName& d) {
        d.pctMore_Click();
        d.cmdOK->click();
    });
    EXPECT_EQ(AskImportName(""), dosfs::dosPath(deeper));
    EXPECT_EQ(gIMGPath, "R:\\PICS");
    // A typed name starts the picker in its own directory, a drive's root as that root even while the
    // drive's current directory lies deeper.
    ASSERT_TRUE(dosfs::changeDirectory("R:\\PICS"));
    const struct {
        const char* typed;
        fs::path start;
    } starts[] = {{"R:\\PICS\\far.tga", dir / "PICS"}, {"R:\\pick.tga", dir}};
    for (const auto& c : starts) {
        SCOPED_TRACE(c.typed);
        files.dialogs.clear();
        files.paths = {picked};
        frmImportName d;
        d.txtFileName->setText(c.typed);
        d.pctMore_Click();
        ASSERT_EQ(files.dialogs.size(), 1u);
        // Both paths are brought to one form first, so that links or a different spelling of the
        // same directory do not count as a difference.
        EXPECT_EQ(fs::weakly_canonical(files.dialogs[0].initDir), fs::weakly_canonical(c.start));
    }
    // Takes the drive back to its root after the part above moved it to PICS.
    dosfs::changeDirectory("R:\\");
    auto cancel = testsupport::answerNextModal<frmImportName>([](frmImportName& d) {
        d.txtFileName->setText("something");
        d.cmdCancel->click();
    });
    // Cancel gives an empty name even though text was typed, the same result as leaving the box
    // empty.
    EXPECT_EQ(AskImportName(""), "");
}

TEST_F(Acquire, TheCommandOffersEachFieldAndStopsAtCancel) {
    TestObject late;
    late.kind = 5, late.x1 = 300, late.y1 = 0, late.x2 = 399, late.y2 = 99, late.name = "";
    AddObject(late);
    // SetUp built the list before this field was added, so it is built again to have both fields
    // offered.
    BuildScreenObjectList();
    // No to the first field goes on to the second. That one has no column, so it brings the
    // refusal instead of a question, and one answer is enough for two prompts.
    files.answers = {forms::IDNO};
    AcquireImageCommand(7);
    ASSERT_EQ(files.prompts.size(), 2u);
    EXPECT_EQ(files.prompts[0], "Import Image for 'Photo'");
    EXPECT_EQ(files.flags[0], forms::MB_YESNOCANCEL | forms::MB_ICONQUESTION);
    EXPECT_EQ(files.prompts[1], "You Must Save this File Before Importing an Image for '(No Name)'");
    files.prompts.clear();
    files.answers = {forms::IDCANCEL};
    AcquireImageCommand(7);
    // The second field is not reached, so its refusal does not appear this time.
    EXPECT_EQ(files.prompts.size(), 1u) << "Cancel ends the command";
    gScreenObjects.clear();
    files.prompts.clear();
    AcquireImageCommand(5);
    ASSERT_EQ(files.prompts.size(), 1u);
    EXPECT_EQ(files.prompts[0], "No Image Fields On This Screen");
}

}  // namespace
