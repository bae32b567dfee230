// Shared fixture of the application tests: the file store's scratch folder (program directory, ob.ini,
// prompter), the button kinds, and builders of objects,
// screens and folders tables with rows given as field = value pairs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/base/globals.h"
#include "core/fileset.h"
#include "core/tests/filestore/filestore_fixture.h"

// One table row: field name and the text assigned to it (numbers as decimal text).
using Row = std::vector<std::pair<std::string, std::string>>;

class AppsTest : public FileStoreTest {
protected:
    void SetUp() override {
        FileStoreTest::SetUp();
        InitButtonKinds();
    }

    // Creates the table at path (extension included) with the layout's fields and appends the rows.
    static void WriteTable(const std::string& path, const std::vector<FieldDef>& fields, const std::vector<Row>& rows) {
        const Data4 t = CreateTable(gDbHandle, path, fields);
        ASSERT_GT(t, 0) << path;
        for (const Row& row : rows) {
            ASSERT_EQ(d4append_blank(t), 0);
            for (const auto& [name, value] : row) {
                const Field4 f = d4field(t, name);
                ASSERT_NE(f, 0) << name;
                ASSERT_EQ(f4assign(f, value), 0) << name << "=" << value;
            }
        }
        d4close(t);
    }
    void WriteObjects(const std::string& base, const std::vector<Row>& rows) {
        WriteTable(base + ".STU", ObjectsFieldDefs(), rows);
    }
    void WriteScreens(const std::string& base, const std::vector<Row>& rows) {
        WriteTable(base + ".SCR", ScreensFieldDefs(), rows);
    }
    // A folders table with image columns P<n> and character data columns F<n> of the given widths.
    void WriteFolders(const std::string& base, const std::vector<std::pair<std::string, int>>& columns,
                      const std::vector<Row>& rows) {
        std::vector<FieldDef> defs = {{"dbVer400", 'C', 1, 0}, {"dbOwnFID", 'N', 8, 0}, {"dbGotoFID", 'C', 15, 0}};
        for (const auto& [name, width] : columns) defs.push_back({name, 'C', width, 0});
        WriteTable(base + ".DBF", defs, rows);
    }

    // Every row of a table as the text of the named fields without their trailing blanks, in record order.
    static std::vector<std::vector<std::string>> ReadTable(const std::string& path,
                                                           const std::vector<std::string>& names) {
        std::vector<std::vector<std::string>> rows;
        const Data4 t = d4open(gDbHandle, path);
        if (t <= 0) {
            code4errorcode(gDbHandle, 0);
            return rows;
        }
        for (int rc = d4top(t); rc == r4success && !d4eof(t); rc = d4skip(t, 1)) {
            std::vector<std::string> row;
            for (const std::string& n : names) {
                std::string text = FieldText(d4field(t, n));
                text.erase(text.find_last_not_of(' ') + 1);
                row.push_back(text);
            }
            rows.push_back(row);
        }
        d4close(t);
        return rows;
    }
};
