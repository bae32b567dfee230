// Fixture of the folder-data tests: the renderer's canvas and work file set with three data fields
// on screen 1 (Name C 20, Amount N 10.2 "0.00", Born D) and twelve folders of known values, the
// definitions table, the canvas controls (the data-field editor's box), and a prompter that answers
// from a queue and keeps every question.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "present/show/canvascontrols.h"
#include "present/tests/render/render_fixture.h"
#include "testsupport/scripted_prompter.h"

// One folder of the fixture as the test knows it, independent of the code under test.
struct FolderRow {
    long id;
    std::string name;
    double amount;
    std::string born;  // yyyymmdd, 8 blanks for none
};
const std::vector<FolderRow>& FixtureFolders();

constexpr long kNameField = 1, kAmountField = 2, kBornField = 3;

struct FixtureCanvasControls : CanvasControls {
    void build(forms::Canvas* c) { buildCanvasControls(c); }
};

class FolderDataTest : public RenderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The three data fields, the twelve folders and the definitions table; folder 1, screen 1 current.
    void BuildFileSet();
    // Appends a definitions row of the kind and name with texts for data fields by object number.
    long AddDefinition(const std::string& kind, const std::string& name, const std::map<long, std::string>& texts,
                       int lines = 60, int spaces = 80, int top = 0, int bottom = 0, int left = 0, int right = 0);
    // The folder ids of the current view in its order.
    std::vector<long> ViewIds();
    // The ids of the fixture's folders that pass the predicate, in record order.
    template <class P>
    static std::vector<long> IdsWhere(P pass) {
        std::vector<long> ids;
        for (const FolderRow& r : FixtureFolders())
            if (pass(r)) ids.push_back(r.id);
        return ids;
    }
    // Appends a character data field "Later" (object number 9) of that width, one that no definition
    // row has a column for.
    void AddLaterField(int width);
    bool Asked(const std::string& prompt) const;
    // The folders-table text of a column in a folder row.
    std::string FolderText(long recno, const std::string& column);

    ScriptedPrompter prompter;
    FixtureCanvasControls controls;
};
