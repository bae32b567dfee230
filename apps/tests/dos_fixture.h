// Fixture of the DOS conversion tests: the program directory holds the font conversion table and the
// DOSRT folder of the source tree, the font generator is a fake that records its arguments and makes
// the file, and a Windows file set is written from rows.
#pragma once

#include <fstream>

#include "apps/outsideprogram.h"
#include "apps_fixture.h"

struct ProgramRun {
    std::string program;
    std::vector<std::string> arguments;
};

class DosTest : public AppsTest {
protected:
    void SetUp() override {
        AppsTest::SetUp();
        const fs::path source = fs::path(CORVANE_SOURCE_DIR) / "dosrt";
        fs::copy_file(source / "fntdnf.txt", dir / "fntdnf.txt");
        fs::create_directories(dir / "DOSRT");
        for (const auto& entry : fs::directory_iterator(source / "DOSRT"))
            fs::copy_file(entry.path(), dir / "DOSRT" / entry.path().filename());
        previousRunner =
            SetOutsideProgramRunner([this](const std::string& program, const std::vector<std::string>& args) {
                runs.push_back({program, args});
                if (program == "glyphgen" && args.size() == 4) std::ofstream(args[3]) << "font";
                return exitCode;
            });
        fs::create_directories(dir / "out");
    }
    void TearDown() override {
        SetOutsideProgramRunner(previousRunner);
        AppsTest::TearDown();
    }

    // The four Windows tables of base: objects and screens from rows, folders with the given columns.
    void WriteWindowsFile(const std::string& base, const std::vector<Row>& objects,
                          const std::vector<Row>& screens = {}, const std::vector<FieldDef>& folderColumns = {},
                          const std::vector<Row>& folders = {}, const std::vector<FieldDef>& definitionColumns = {},
                          const std::vector<Row>& definitions = {}) {
        WriteObjects(base, objects);
        WriteScreens(base, screens);
        std::vector<FieldDef> f = {{"dbVer400", 'C', 1, 0}, {"dbOwnFID", 'N', 8, 0}, {"dbGotoFID", 'C', 15, 0}};
        f.insert(f.end(), folderColumns.begin(), folderColumns.end());
        WriteTable(base + ".DBF", f, folders);
        std::vector<FieldDef> d = {{"dbVer400", 'C', 1, 0},   {"dbType", 'C', 5, 0},     {"dbName", 'C', 20, 0},
                                   {"dbFilter", 'C', 255, 0}, {"dbHddr1", 'C', 70, 0},   {"dbHddr2", 'C', 70, 0},
                                   {"dbHddr3", 'C', 70, 0},   {"dbHddr4", 'C', 70, 0},   {"dbHddr5", 'C', 70, 0},
                                   {"dbFtr1", 'C', 70, 0},    {"dbFtr2", 'C', 70, 0},    {"dbFtr3", 'C', 70, 0},
                                   {"dbTpMargin", 'N', 2, 0}, {"dbBtMargin", 'N', 2, 0}, {"dbLtMargin", 'N', 2, 0},
                                   {"dbRtMargin", 'N', 2, 0}, {"dbLines", 'N', 3, 0},    {"dbSpaces", 'N', 3, 0}};
        d.insert(d.end(), definitionColumns.begin(), definitionColumns.end());
        WriteTable(base + ".DEF", d, definitions);
    }

    // Field names, types and widths of a table, in order: "NAME C 4".
    static std::vector<std::string> Layout(const std::string& path) {
        std::vector<std::string> out;
        const Data4 t = d4open(gDbHandle, path);
        if (t <= 0) {
            code4errorcode(gDbHandle, 0);
            return out;
        }
        for (int j = 1; j <= d4num_fields(t); ++j) {
            const Field4 f = d4field_j(t, j);
            out.push_back(f4name(f) + " " + char(f4type(f)) + " " + std::to_string(f4len_v(f)));
        }
        d4close(t);
        return out;
    }

    std::vector<ProgramRun> runs;
    int exitCode = 0;
    OutsideProgramRunner previousRunner;
};
