// The run-time actions of the data buttons: View and Print (definitions applied, collected, listed or
// printed), Answer and Keypad (a value stored into a folder of this or another authoring file), Data
// (the audience types into data fields), Compare (a Yes or No button run) and Write (a text file).
#pragma once

#include <string>

void ViewAction(const std::string& kindWord);  // "" View, "Print" Print
void AnswerAction();
void DataAction();
void CompareAction();
void KeypadAction();
void WriteAction();

// A base name of an authoring file in the open file's directory: its path without extension, or ""
// when the name holds a drive, a separator or ".." (or is empty).
std::string AnswerFileBase(const std::string& name);
