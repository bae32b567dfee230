// What the button dialogs' lists offer, read without any widget: definition names of one kind, the
// data fields of the open objects table, the image and data fields and buttons of the current screen,
// the authoring files beside the open one and the data fields of another, and the analog commands of
// the chosen video device. Every reader leaves the tables it reads where it found them.
#pragma once

#include <string>
#include <vector>

class QComboBox;

// dbName (trimmed) of every definitions row whose trimmed dbType is kind, in table order.
std::vector<std::string> DefinitionNames(const std::string& kind);
// Clears the combo box and adds DefinitionNames(kind).
void FillDefinitionNames(const std::string& kind, QComboBox& comboBox);

// The names of the data fields of the open objects table, in the order of tag ObjOrder, rows pending
// deletion left out; the table keeps its tag and its row (or its end).
std::vector<std::string> OpenFileDataFields();
// The names of the current screen's objects of one kind, in drawing order (kind < 0: every button).
std::vector<std::string> ScreenObjectNames(int kind);

// True when an answer-file text names the open file: the same file once <file dir><text>.stu is
// resolved (".\T" and "t" are T), or, for a set not yet on disk, the same name.
bool NamesOpenFileSet(const std::string& fileText);
// The objects table <file dir><text>.stu of an answer-file text that stays in the open file's directory;
// "" for a blank text, wildcards, or a path that leads elsewhere.
std::string AnswerObjectsTable(const std::string& fileText);
// The base names of the authoring files (*.stu) in the open file's directory, in directory order; the
// open file only when withOpenFile is set.
std::vector<std::string> AuthoringFiles(bool withOpenFile);
// The data fields (kind 10, table order) of another file's permanent objects table: empty when it is
// missing, no table or held elsewhere; the open file's come from its work table (OpenFileDataFields).
std::vector<std::string> AnswerFileDataFields(const std::string& fileText);

// "None", then the trimmed action names of the chosen video device's command rows (its settings row,
// whose action is blank, is none), at most 9, as far as the first unused entry.
std::vector<std::string> AnalogCommandNames();
