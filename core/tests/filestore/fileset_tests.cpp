// The file set format: key builders, the folders and definitions layouts built from the data and image
// fields, the layout check, the temporary names of a restructure and base-name handling.
#include "filestore_fixture.h"

namespace {

TEST(KeyBuilders, ProduceTheTagKeys) {
    // The folder is right-aligned in 8 characters and the screen in 2, with no separator, so
    // 12345678 and 10 fill the key completely. The blank padding makes the text order of the keys
    // follow the order of the numbers.
    struct Case {
        long folder, screen;
        const char* key;
    } cases[] = {{1, 1, "       1 1"}, {12, 3, "      12 3"}, {0, 99, "       099"}, {12345678, 10, "1234567810"}};
    for (const auto& c : cases) EXPECT_EQ(OwnScreenKey(c.folder, c.screen), c.key) << c.folder << "/" << c.screen;
    EXPECT_EQ(ObjTypeKey(5), "   5");
    EXPECT_EQ(ObjTypeKey(10), "  10");
    EXPECT_EQ(ObjTypeKey(200), " 200");
}

TEST(DataFieldColumn, TypeAndWidthFollowTheRow) {
    struct Case {
        const char* options;
        long width;
        const char* picture;
        char type;
        int fieldWidth, decimals;
    } cases[] = {
        {"1", 25, "9999.99", 'N', 19, 2},  // capped at 19, two characters after "."
        {"1", 6, "999999", 'N', 6, 0},     // no "." gives no decimals
        {"2", 30, "", 'C', 30, 0},
        {"3", 12, "", 'D', 8, 0},          // a date is D 8 whatever its width
        {"9", 10, "", '?', 10, 0},         // undefined type digit: no valid type
    };
    for (const auto& c : cases) {
        const FieldDef def = DataFieldColumn(42, c.options, c.width, c.picture);
        // The name is F and the object number, so it stays the same whatever the type, width or
        // picture of the row.
        EXPECT_EQ(def.name, "F42");
        EXPECT_EQ(def.type, c.type) << c.options;
        EXPECT_EQ(def.width, c.fieldWidth) << c.options;
        EXPECT_EQ(def.decimals, c.decimals) << c.options;
    }
}

TEST(BaseNames, OnlyTheLastComponentLosesItsExtension) {
    // Slash and backslash both end a component, so the dots in proj.v2 and X.Y stay. Within the
    // last component the cut is at the first dot, not the last: DEMO.A.B becomes DEMO.
    struct Case {
        const char* path;
        const char* base;
    } cases[] = {{"/x/proj.v2/DEMO", "/x/proj.v2/DEMO"},
                 {"C:\\X.Y\\DEMO.STU", "C:\\X.Y\\DEMO"},
                 {"DEMO.A.B", "DEMO"},
                 {"DEMO", "DEMO"}};
    for (const auto& c : cases) EXPECT_EQ(StripExtension(c.path), c.base);
}

class FileSetFormat : public FileStoreTest {};

// Layouts of the folders and definitions tables for a set of field rows.
TEST_F(FileSetFormat, ColumnLayoutsFollowTheFieldRows) {
    // A row starts with the object kind, 5 for an image field and 10 for a data field, then its
    // number; a fifth value of 1 marks it deleted, 2 resized. The definitions have 18 fixed
    // columns plus one for each data field not deleted: in the last case 4 and 2 count, the
    // deleted 6 and the image field 8 do not, which gives 20.
    struct Case {
        const char* what;
        std::vector<ObjectRow> rows;
        std::vector<std::string> folderFields;
        std::size_t definitionCount;
    } cases[] = {
        {"no data or image fields", {{40, 1}}, {"DBVER400", "DBOWNFID", "DBGOTOFID"}, 18},
        {"image fields: deleted dropped, resized kept, row order",
         {{5, 9, 1, 0, 0}, {5, 7, 1, 0, 1}, {5, 3, 2, 0, 2}},
         {"DBVER400", "DBOWNFID", "DBGOTOFID", "P9", "P3"},
         18},
        {"image columns first, then data columns",
         {{10, 4, 1, 0, 0, "2", 12}, {5, 8}, {10, 6, 1, 0, 1, "1", 5}, {10, 2, 1, 0, 0, "3", 10}},
         {"DBVER400", "DBOWNFID", "DBGOTOFID", "P8", "F4", "F2"},
         20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new file for each case keeps the rows of the previous case out of the layouts.
        NewFile();
        ASSERT_TRUE(gFileOpen);
        for (const auto& row : c.rows) AddObjectRow(row);
        std::vector<std::string> names;
        for (const auto& def : FoldersFieldDefs()) {
            std::string n = def.name;
            for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            names.push_back(n);
        }
        EXPECT_EQ(names, c.folderFields);
        const auto definitions = DefinitionsFieldDefs();
        ASSERT_EQ(definitions.size(), c.definitionCount);
        for (std::size_t j = 18; j < definitions.size(); ++j) EXPECT_EQ(definitions[j].type, 'C');
        // Once both layouts are built, the objects table has to be on tagScrnOrder, whatever order
        // the field rows were read in.
        EXPECT_EQ(d4tag_selected(gSTU.table), gSTU.tagScrnOrder);
        ClearChangeFlags();
        CloseFile();
    }
}

TEST_F(FileSetFormat, DateFieldKeepsItsWidthInTheDefinitions) {
    NewFile();
    AddObjectRow({10, 5, 1, 0, 0, "3", 14});
    const auto folders = FoldersFieldDefs();
    // Three fixed columns and the date field. A wrong count must stop the test here, because the
    // next lines read element 3.
    ASSERT_EQ(folders.size(), 4u);
    EXPECT_EQ(folders[3].type, 'D');
    EXPECT_EQ(folders[3].width, 8);
    const auto definitions = DefinitionsFieldDefs();
    ASSERT_EQ(definitions.size(), 19u);
    EXPECT_EQ(definitions[18].type, 'C');
    EXPECT_EQ(definitions[18].width, 14);
}

TEST_F(FileSetFormat, LayoutCheckTellsThisLayoutFromTheDosLayout) {
    // A result of -1 accepts the file and 0 refuses it; a null message means that nothing is
    // shown. The dbVer400 column decides: the fourth table also has db_Ver300 and is still
    // accepted.
    struct Case {
        std::vector<FieldDef> fields;
        int result;
        const char* message;
    } cases[] = {
        {{{"dbVer400", 'C', 1, 0}, {"dbObjName", 'C', 20, 0}}, -1, nullptr},
        {{{"db_Ver300", 'C', 1, 0}}, 0,
         "File is in DOS Format, Please Run DOS-to-Windows Conversion Program to Update Data Files"},
        {{{"db_Ver301", 'C', 1, 0}}, 0,
         "File is in DOS Format, Please Run DOS-to-Windows Conversion Program to Update Data Files"},
        {{{"dbVer400", 'C', 1, 0}, {"db_Ver300", 'C', 1, 0}}, -1, nullptr},
        {{{"NAME", 'C', 10, 0}}, 0, "Invalid File Format Cannot Open File"},
    };
    // CheckFileFormat takes no arguments and finds the table through these two globals, so they
    // must name the same file that the loop creates.
    gFileDir = dir.string() + "/";
    gFileName = "LAYOUT";
    for (const auto& c : cases) {
        fs::remove(dir / "LAYOUT.STU");
        const Data4 t = CreateTable(gDbHandle, path("LAYOUT.STU"), c.fields);
        ASSERT_GT(t, 0);
        d4close(t);
        prompter.messages.clear();
        EXPECT_EQ(CheckFileFormat(), c.result);
        if (c.message) EXPECT_EQ(prompter.messages, std::vector<std::string>{c.message});
        else EXPECT_TRUE(prompter.messages.empty());
        // Field-name errors are reported again afterwards.
        EXPECT_EQ(code4fieldNameError(gDbHandle, 1), 1);
    }
    // A missing file gives 0 just as an unknown layout does, but without a message, so the result
    // alone does not tell the two apart.
    fs::remove(dir / "LAYOUT.STU");
    prompter.messages.clear();
    EXPECT_EQ(CheckFileFormat(), 0);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(FileSetFormat, FreeTempNameSkipsEitherFileOfACounter) {
    const std::string d = dir.string() + "/";
    EXPECT_EQ(FreeTempName(d), "TMP0001");
    { std::ofstream(dir / "TMP0001.DEF") << "x"; }
    EXPECT_EQ(FreeTempName(d), "TMP0002");
    { std::ofstream(dir / "TMP0002.DBF") << "x"; }
    EXPECT_EQ(FreeTempName(d), "TMP0003");
    // The lowest free counter is returned, not the one after the last name given: with TMP0001
    // free again it comes back although TMP0002 is still taken.
    fs::remove(dir / "TMP0001.DEF");
    EXPECT_EQ(FreeTempName(d), "TMP0001");
}

}  // namespace
