// Tests of ob.ini and <name>.fin: where ob.ini is found, every key's default and format, the precedence
// built-in < ob.ini < .fin, the device choices, and what SaveSettings writes, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/base/settings.h"
#include "testsupport/file_bytes.h"
#include "testsupport/scripted_prompter.h"
#include "core/base/globals.h"
#include "platform/dosfs/dosfs.h"
#include "testsupport/scoped_env.h"
#include "testsupport/test_folder.h"

namespace fs = std::filesystem;

namespace {

// Writes small settings files into a temporary tree, calls the load or save routines and compares
// the globals, or the bytes written, with what the text calls for. The fixture lays out a program
// directory, a drive C and a configuration folder that plays the Windows directory. Values pass
// from ob.ini into both groups of globals, then from a .fin into the per-file group, and back to
// disk through the two writers. Two hooks report into the variables here: one counts requests to
// end the program, the other keeps the PEL depth handed on. Because the settings outlive a test,
// values that a load may leave alone are preset.
int gFatalCalls = 0;
// Starts at -1 so that a hook that was not called can be told from one called with 0, the default
// depth.
int gPelDepthSeen = -1;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testsupport::FreshTestFolder("settings");
        fs::create_directories(root / "prog");
        fs::create_directories(root / "c/Shows");
        fs::create_directories(root / "xdg/corvane");
        xdg.emplace("XDG_CONFIG_HOME", (root / "xdg").string());
        dosfs::setProgramDirectory((root / "prog").string());
        dosfs::setDrive('C', (root / "c").string());
        // A host path, taken before the move to drive C, so that TearDown can return to where the
        // run started.
        saved = dosfs::currentHostDirectory();
        ASSERT_TRUE(dosfs::changeDirectory("C:\\"));
        gFatalCalls = 0;
        // The hook setters take plain function pointers, which a capturing lambda cannot become;
        // that is why the results go to file-level variables.
        SetSettingsFatalHook([] { ++gFatalCalls; });
        gPelDepthSeen = -1;
        SetPELDepthHook([](int d) { gPelDepthSeen = d; });
        // A load can leave these settings as they were, for example on an unrecognized device or
        // font style, so they are reset here and one test's values do not leak into the next.
        gDeskImage.clear();
        gFontStyle = 1;
        gDigitalVideoBoard = gOverlayBoard = gScanner = 0;
    }
    void TearDown() override {
        SetSettingsFatalHook(nullptr);
        SetPELDepthHook(nullptr);
        // Must come before root is removed, because the current directory lies inside it.
        dosfs::changeDirectory(saved);
        dosfs::setProgramDirectory("");
        dosfs::reloadConfiguration();
        xdg.reset();
        fs::remove_all(root);
    }
    // Binary mode keeps the CR LF pairs exactly as given, which the byte-for-byte comparisons rely
    // on. The temporary stream closes the file at the end of the statement, before a load can open
    // it.
    void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    std::string read(const fs::path& p) { return testsupport::FileBytes(p); }
    fs::path root;
    std::string saved;
    // Optional, because the value depends on root, which SetUp determines; reset in TearDown ends
    // the override at a chosen point.
    std::optional<ScopedEnv> xdg;
};

// Apart from Scanner, the values differ from the built-in defaults, so a key that is not read
// would show. Some spellings are uneven on purpose: blanks around ReelMagic, lower-case bravado,
// TRUE with trailing blanks. FLIPath, ShadowBevelWidth and SnapToCol are left out so that their
// defaults can be seen beside values that were read.
const char* kObIni =
    "[PathInfo]\r\nImageSavePath=C:\\OB\\IMAGES\r\nBackGroundPath=C:\\OB\\BACK\r\nIconPath=C:\\OB\\ICONS\r\n"
    "[ShadesAndBevels]\r\nFrameWidth=20\r\nButtonBevelShade=50\r\n"
    "[FontInfo]\r\nFontName=Arial\r\nFontSize=12\r\nFontStyle=Italic\r\n"
    "[GridInfo]\r\nGridColWidth=10\r\nSnapToRow=False\r\n"
    "[FileValues]\r\nLastIconFile=70000\r\nLastImageFile=123456\r\n"
    "[Devices]\r\nDigitalVideoBoard= ReelMagic \r\nVideoCapture/OverlayBoard=bravado\r\nScanner=None\r\n"
    "[Misc]\r\nAdvDevelop=TRUE   \r\nFadeLoopDelay=1500\r\nMaxDispFolder=50\r\nSerialReadDelay=250\r\n"
    "KeyLevel=3\r\nPELDepth=8\r\nDeskColor=&H0000FF\r\nUseIcons=1\r\n";

TEST_F(SettingsTest, ObIniOverridesTheBuiltInDefaults) {
    write(root / "prog/ob.ini", kObIni);
    ScriptedPrompter prompter;
    ASSERT_TRUE(LoadGlobalSettings());
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(gProgramDir, (root / "prog").string());
    EXPECT_EQ(gImageSavePath, "C:\\OB\\IMAGES");
    EXPECT_EQ(gFLIPath, "C:\\");  // missing: the current directory
    EXPECT_EQ(gFrameWidth, 20);
    EXPECT_EQ(gButtonBevelShade, 50);
    EXPECT_EQ(gShadowBevelWidth, 7);
    EXPECT_EQ(gFontName, "Arial");
    EXPECT_EQ(gFontSize, 12);
    // "Italic" gives bit 2 alone: the default, bold, is replaced and not added to, which would
    // give 3.
    EXPECT_EQ(gFontStyle, 2);
    EXPECT_EQ(gGridColWidth, 10);
    EXPECT_FALSE(gSnapToRow);
    EXPECT_TRUE(gSnapToCol);
    EXPECT_EQ(gDeskColor, 0x0000FF);
    EXPECT_EQ(gUseIcons, 1);
    EXPECT_EQ(gBackgroundPath, "C:\\OB\\BACK");
    EXPECT_EQ(gIconPath, "C:\\OB\\ICONS");
    EXPECT_EQ(gLastIconFile, 70000);  // the counters are read whole, past 16 bits
    EXPECT_EQ(gLastImageFile, 123456);
    // Device names match without regard to case or surrounding blanks, so " ReelMagic " gives 1
    // and "bravado" gives 3.
    EXPECT_EQ(gDigitalVideoBoard, 1);
    EXPECT_EQ(gOverlayBoard, 3);
    EXPECT_EQ(gScanner, 0);
    EXPECT_TRUE(gAdvDevelop);
    EXPECT_EQ(gFadeLoopDelay, 1500);
    EXPECT_EQ(gMaxDispFolder, 50);
    EXPECT_EQ(gSerialReadDelay, 250);
    EXPECT_EQ(gKeyLevel, 3);
    // The depth is checked where the hook received it, which shows that the load passed the value
    // on.
    EXPECT_EQ(gPelDepthSeen, 8);
}

TEST_F(SettingsTest, EveryKeyHasItsBuiltInDefault) {
    // The file has to exist, or the load would take the missing-file path. A comment line makes
    // one that sets no key.
    write(root / "prog/ob.ini", "; nothing set\r\n");
    ASSERT_TRUE(LoadGlobalSettings());
    struct Case {
        const char* key;
        // A long holds the bool, int and 32-bit settings alike, so one table serves them all; a
        // true setting compares as 1.
        long actual, expected;
    } numbers[] = {
        {"FrameWidth", gFrameWidth, 8},           {"ShadowBevelWidth", gShadowBevelWidth, 7},
        {"ButtonBevelWidth", gButtonBevelWidth, 3}, {"ButtonBevelShade", gButtonBevelShade, 40},
        {"FrameBevelWidth", gFrameBevelWidth, 3}, {"FrameBevelShade", gFrameBevelShade, 32},
        {"DataFieldBevelWidth", gDataFieldBevelWidth, 3}, {"DataFieldBevelShade", gDataFieldBevelShade, 32},
        {"ButtonBezelOffset", gButtonBezelOffset, 4}, {"UseDBBevelWidth", gUseDBBevelWidth, 0},
        {"FontSize", gFontSize, 10},              {"FontStyle", gFontStyle, 1},
        {"GridColWidth", gGridColWidth, 40},      {"GridRowHeight", gGridRowHeight, 40},
        {"SnapToCol", gSnapToCol, 1},             {"SnapToRow", gSnapToRow, 1},
        {"ShowImageOutline", gShowImageOutline, 1}, {"ImageAutoName", gImageAutoName, 0},
        {"UseIcons", gUseIcons, 2},               {"DeskColor", gDeskColor, 0x808000},
        {"LastIconFile", gLastIconFile, 1},       {"LastImageFile", gLastImageFile, 1},
        {"DigitalVideoBoard", gDigitalVideoBoard, 0}, {"VideoCapture/OverlayBoard", gOverlayBoard, 0},
        {"Scanner", gScanner, 0},                 {"AdvDevelop", gAdvDevelop, 0},
        {"FadeLoopDelay", gFadeLoopDelay, 1000},  {"MaxDispFolder", gMaxDispFolder, 1000},
        {"SerialReadDelay", gSerialReadDelay, 500}, {"KeyLevel", gKeyLevel, 0},
        {"PELDepth", gPelDepthSeen, 0},
    };
    for (const Case& k : numbers) EXPECT_EQ(k.actual, k.expected) << k.key;
    // All ten paths fall back to the current directory, which SetUp made C:\.
    for (const std::string* path : {&gImageSavePath, &gFLIPath, &gTGAPath, &gWAVPath, &gTXTPath, &gEXEPath,
                                    &gMPGPath, &gIMGPath, &gBackgroundPath, &gIconPath})
        EXPECT_EQ(*path, "C:\\");
    EXPECT_EQ(gFontName, "System");
    // This setting has no global and is read at the call. Its default is the Windows directory,
    // here a host path, joined to the program name with a backslash.
    EXPECT_EQ(SoundRecordSetting(), (root / "xdg/corvane").string() + "\\SoundRec.Exe");
}

TEST_F(SettingsTest, FinOverridesObIniAndMissingKeysTakeBuiltInDefaults) {
    write(root / "prog/ob.ini", kObIni);
    ASSERT_TRUE(LoadGlobalSettings());
    write(root / "c/Shows/DEMO.FIN", "[GridInfo]\r\nGridColWidth=15\r\n[Misc]\r\nLastScreen=7\r\n");
    gFileDir = "C:\\SHOWS\\";
    gFileName = "DEMO";
    gScreenCount = 0;
    LoadFileSettings();
    EXPECT_EQ(gGridColWidth, 15);
    EXPECT_EQ(gScreenCount, 7);
    // Everything else of the per-file group is back to the built-in values, not to ob.ini's.
    EXPECT_EQ(gFrameWidth, 8);
    EXPECT_EQ(gButtonBevelShade, 40);
    EXPECT_EQ(gFontName, "System");
    EXPECT_EQ(gFontSize, 10);
    EXPECT_EQ(gFontStyle, 1);
    EXPECT_TRUE(gSnapToRow);
    EXPECT_EQ(gImageSavePath, "C:\\");
    EXPECT_EQ(gDeskColor, 0x808000);
    // The global group keeps ob.ini's values.
    EXPECT_EQ(gLastIconFile, 70000);
    EXPECT_EQ(gFadeLoopDelay, 1500);
    EXPECT_EQ(gBackgroundPath, "C:\\OB\\BACK");

    // A file without .fin keeps the values in force; LastScreen is read from the .fin only.
    gFileName = "NOFIN";
    // 99 is neither the default 40 nor a value in any file here, so it survives only if the load
    // leaves the setting alone.
    gGridColWidth = 99;
    LoadFileSettings();
    EXPECT_EQ(gGridColWidth, 99);
    write(root / "prog/ob.ini", "[Misc]\r\nLastScreen=5\r\n");
    // Differs from the 5 in ob.ini, so reading LastScreen from there would show.
    gScreenCount = 2;
    ASSERT_TRUE(LoadGlobalSettings());
    EXPECT_EQ(gScreenCount, 2);
}

TEST_F(SettingsTest, ValueFormats) {
    struct Case {
        const char* fin;  // [Misc]/[FontInfo]/[PathInfo] lines of a .fin
        // A function for each case, because the formats show up in different globals.
        std::function<void()> check;
    } cases[] = {
        {"[FontInfo]\r\nFontStyle=Underline\r\n", [] { EXPECT_EQ(gFontStyle, 2); }},  // unchanged from before
        {"[FontInfo]\r\nFontStyle= bolditalic\r\n", [] { EXPECT_EQ(gFontStyle, 3); }},
        {"[Misc]\r\nDeskColor=back.tga\r\n", [] {
             EXPECT_EQ(gDeskImage, "BACK.TGA");
             EXPECT_EQ(gDeskColor, 0x123456);  // an image name leaves the colour
         }},
        {"[Misc]\r\nDeskColor=&H0000FF\r\n", [] { EXPECT_EQ(gDeskColor, 0x0000FF); }},
        {"[Misc]\r\nDeskColor=&HFFFF\r\n", [] { EXPECT_EQ(gDeskColor, 0x00FFFF); }},  // yellow, not -1
        {"[Misc]\r\nShowImageOutline= true \r\nImageAutoName=1\r\n", [] {
             // " true " counts once blanks and case are ignored; "1" is not the word True and
             // therefore reads as false, not as a number.
             EXPECT_TRUE(gShowImageOutline);
             EXPECT_FALSE(gImageAutoName);
         }},
        {"[PathInfo]\r\nTGAPath=C:\\123456789\\123456789\\123456789\\123456789\\123456789\\X\r\n", [] {
             // The path in the file has 54 characters. "C:\" and four folders with their
             // backslashes take 43, so six characters of the fifth folder remain within the 49.
             EXPECT_EQ(gTGAPath.size(), 49u);  // 50-character buffer
             EXPECT_EQ(gTGAPath, "C:\\123456789\\123456789\\123456789\\123456789\\123456");
         }},
    };
    gFileDir = "C:\\SHOWS\\";
    gFileName = "FMT";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fin);
        // None of these starting values is a default (1 for the style, 0x808000 for the colour),
        // so a setting left unchanged can be told from one that fell back. They are set again for
        // each case because the previous load changed them.
        gFontStyle = 2;
        gDeskColor = 0x123456;
        gDeskImage.clear();
        write(root / "c/Shows/FMT.fin", k.fin);
        LoadFileSettings();
        k.check();
    }
}

TEST_F(SettingsTest, AdvDevelopAndGlobalPathFormats) {
    struct Case {
        const char* value;
        bool adv;
    } cases[] = {{"True", true}, {"TRUE   ", true}, {"true", true}, {"TRUEISH", true}, {"yes", false},
                 {"  ", false}, {"Tru", false}};
    // The first four characters decide, in any case: "TRUEISH" is true, while "Tru" is too short
    // to match.
    for (const Case& k : cases) {
        write(root / "prog/ob.ini", std::string("[Misc]\r\nAdvDevelop=") + k.value + "\r\n");
        ASSERT_TRUE(LoadGlobalSettings());
        EXPECT_EQ(gAdvDevelop, k.adv) << k.value;
    }
    // A missing path key takes the current directory whole, however long it is.
    std::string deep = "C:\\" + std::string(70, 'D');
    fs::create_directories(root / "c" / std::string(70, 'D'));
    ASSERT_TRUE(dosfs::changeDirectory(deep));
    write(root / "prog/ob.ini", "[Misc]\r\n");
    ASSERT_TRUE(LoadGlobalSettings());
    // The directory has 73 characters, more than either path limit. The limits cut text read from
    // the file, not the default.
    EXPECT_EQ(gIconPath, deep);
    EXPECT_EQ(gTGAPath, deep);
    std::string longPath = "C:\\" + std::string(80, 'P');
    write(root / "prog/ob.ini", "[PathInfo]\r\nIconPath=" + longPath + "\r\n");
    ASSERT_TRUE(LoadGlobalSettings());
    // Of the 83 characters given, 63 stay: "C:\" and 60 of the 80 letters.
    EXPECT_EQ(gIconPath, longPath.substr(0, 63));  // 64-character buffer
}

// FadeLoopDelay scales every busy delay: values outside what the calibration writes (1..32767) are taken as
// the nearest end, so that a hand-edited ob.ini cannot stall a presentation for hours or make delays vanish.
TEST_F(SettingsTest, FadeLoopDelayIsKeptWithinTheCalibrationsRange) {
    // Tests both sides of each end: 32767 with 32768, and 1 with 0. 99999999999 does not fit 32
    // bits and must still come out as the upper end, not as a wrapped value. The empty line stands
    // for a missing key, which gives the default 1000.
    const std::pair<const char*, int> cases[] = {
        {"FadeLoopDelay=2147483647\r\n", 32767}, {"FadeLoopDelay=99999999999\r\n", 32767},
        {"FadeLoopDelay=32768\r\n", 32767},      {"FadeLoopDelay=32767\r\n", 32767},
        {"FadeLoopDelay=1500\r\n", 1500},        {"FadeLoopDelay=1\r\n", 1},
        {"FadeLoopDelay=0\r\n", 1},              {"FadeLoopDelay=-40\r\n", 1},
        {"", 1000},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        // 777 is no expected result, so a load that left the delay alone would fail each case.
        gFadeLoopDelay = 777;
        write(root / "prog/ob.ini", std::string("[Misc]\r\n") + line);
        ASSERT_TRUE(LoadGlobalSettings());
        EXPECT_EQ(gFadeLoopDelay, expected);
    }
}

TEST_F(SettingsTest, UnrecognizedDevicesAreReportedAndLeftUnchanged) {
    write(root / "prog/ob.ini",
          "[Devices]\r\nDigitalVideoBoard=Optibase\r\nVideoCapture/OverlayBoard=Video Clipper/Prime Time\r\n");
    // The first load sets both boards to values other than 0, so the second one can show that an
    // unrecognized name keeps the old value and does not fall back to none.
    ASSERT_TRUE(LoadGlobalSettings());
    EXPECT_EQ(gDigitalVideoBoard, 2);
    EXPECT_EQ(gOverlayBoard, 1);
    write(root / "prog/ob.ini",
          "[Devices]\r\nDigitalVideoBoard=Turbo\r\nVideoCapture/OverlayBoard=x\r\nScanner=flatbed\r\n");
    ScriptedPrompter prompter;
    // Still true: an unrecognized device is reported, but it does not stop the load as a missing
    // ob.ini does.
    ASSERT_TRUE(LoadGlobalSettings());
    // One question per device, in the order digital video, overlay board, scanner. The size is
    // asserted because the three entries are indexed below.
    ASSERT_EQ(prompter.asked.size(), 3u);
    EXPECT_EQ(prompter.asked[0].prompt, "Unrecognized Digital Video Device in 'Ob.ini' File");
    EXPECT_EQ(prompter.asked[1].prompt, "Unrecognized Video Capture/Overlay Device in 'Ob.ini' File");
    EXPECT_EQ(prompter.asked[2].prompt, "Unrecognized Scanner Device in 'Ob.ini' File");
    EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONEXCLAMATION);
    EXPECT_EQ(gDigitalVideoBoard, 2);  // unchanged
    EXPECT_EQ(gOverlayBoard, 1);
}

TEST_F(SettingsTest, ObIniIsFoundInTheProgramDirectoryElseTheWindowsDirectory) {
    // The program directory has no ob.ini at this point, so the lookup has to go on to the Windows
    // directory, here xdg/corvane.
    write(root / "xdg/corvane/ob.ini", "[ShadesAndBevels]\r\nFrameWidth=11\r\n[FileValues]\r\nLastIconFile=4\r\n");
    ASSERT_TRUE(LoadGlobalSettings());
    EXPECT_EQ(gFrameWidth, 11);
    // The counters go back to the Windows directory's file when the program directory has none.
    gLastIconFile = 41;
    gLastImageFile = 99999;
    WriteFileCounters();
    // The existing counter is replaced in place and the missing one is added at the end of its
    // section; the other lines stay as they were.
    EXPECT_EQ(read(root / "xdg/corvane/ob.ini"),
              "[ShadesAndBevels]\r\nFrameWidth=11\r\n[FileValues]\r\nLastIconFile=41\r\nLastImageFile=99999\r\n");

    // Both directories now hold the file. Reading 12 and not 11 shows that the program directory
    // comes first.
    write(root / "prog/OB.INI", "[ShadesAndBevels]\r\nFrameWidth=12\r\n");  // found ignoring case
    ASSERT_TRUE(LoadGlobalSettings());
    EXPECT_EQ(gFrameWidth, 12);

    // With both files gone, the load shows the message, requests the program end and returns
    // false. The hook installed by SetUp merely counts the request, so the test can go on.
    fs::remove(root / "prog/OB.INI");
    fs::remove(root / "xdg/corvane/ob.ini");
    ScriptedPrompter prompter;
    EXPECT_FALSE(LoadGlobalSettings());
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "Could not Find 'ob.ini' File");
    EXPECT_EQ(prompter.asked[0].flags, forms::MB_OK | forms::MB_ICONSTOP);
    EXPECT_EQ(gFatalCalls, 1);
}

TEST_F(SettingsTest, SaveSettingsWritesItsKeysInOrderAndNothingElse) {
    write(root / "prog/ob.ini", "; kept\r\n[FileValues]\r\nLastIconFile=1\r\nLastImageFile=1\r\n[Misc]\r\nKeyLevel=2\r\n");
    // Fills the settings from a file that lacks most keys; the assignments below then change the
    // ones that are to be written.
    ASSERT_TRUE(LoadGlobalSettings());
    gFileDir = "C:\\SHOWS\\";
    gFileName = "DEMO";
    gImageSavePath = "C:\\IMG";
    gFLIPath = gTGAPath = gWAVPath = gTXTPath = gEXEPath = gMPGPath = gIMGPath = "C:\\";
    gGridColWidth = 16;
    gGridRowHeight = 24;
    gSnapToCol = false;
    gSnapToRow = true;
    gImageAutoName = true;
    gShowImageOutline = false;
    gUseIcons = 0;
    gDeskImage.clear();
    // Written as &HFF00 below, because the colour text drops leading zeros.
    gDeskColor = 0x00FF00;
    gScreenCount = 12;
    gLastIconFile = 70001;
    gLastImageFile = 5;
    SaveSettings();
    // The .fin did not exist, so its sections, key order and blank lines all come from the writer.
    // Bevel and font keys are not among those saved; a later load of this file therefore gives
    // them their built-in defaults.
    EXPECT_EQ(read(root / "c/Shows/DEMO.fin"),
              "[PathInfo]\r\nImageSavePath=C:\\IMG\r\nFLIPath=C:\\\r\nTGAPath=C:\\\r\nWAVPath=C:\\\r\n"
              "TXTPath=C:\\\r\nEXEPath=C:\\\r\nMPGPath=C:\\\r\nIMGPath=C:\\\r\n\r\n"
              "[GridInfo]\r\nGridColWidth=16\r\nGridRowHeight=24\r\nSnapToCol=False\r\nSnapToRow=True\r\n\r\n"
              "[Misc]\r\nImageAutoName=True\r\nShowImageOutline=False\r\nUseIcons=0\r\nDeskColor=&HFF00\r\n"
              "LastScreen=12\r\n");
    // The counters go to ob.ini and nothing else does: the comment line and KeyLevel keep their
    // text and place.
    EXPECT_EQ(read(root / "prog/ob.ini"),
              "; kept\r\n[FileValues]\r\nLastIconFile=70001\r\nLastImageFile=5\r\n[Misc]\r\nKeyLevel=2\r\n");

    // The desk colour reads back as written; an image name is written in place of the colour.
    gDeskColor = 0;
    LoadFileSettings();
    EXPECT_EQ(gDeskColor, 0x00FF00);
    // Colour and image share the one key DeskColor, and a non-empty image name takes precedence
    // when it is written.
    gDeskImage = "BACK.TGA";
    WriteFileSettings();
    // Cleared so that the name checked below can come only from the file.
    gDeskImage.clear();
    LoadFileSettings();
    EXPECT_EQ(gDeskImage, "BACK.TGA");
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(ColorText(0x808000), "&H808000");
}

}  // namespace
