// The setup sequence that the installer's start-up form runs from start to its final message, and the
// program-group commands it sends over the backdrop's DDE label.
#pragma once

#include <string>

class Setup;

// Runs the whole installation; sourceArgument is the command line's source directory (empty: the
// current directory). Returns the exit code: 0 after "Installation is Complete!", 1 otherwise.
int RunSetup(Setup& window, const std::string& sourceArgument);

void MakeProgramGroup(Setup& window, const std::string& title, const std::string& groupFile);
void AddProgramItem(Setup& window, const std::string& command, const std::string& title);
// A word of a program item's command line, quoted when it holds a blank.
std::string CommandWord(const std::string& word);
