// Temporary image files of the acquisition and the background import: <program dir>\t<n><ext>, n drawn
// at random from 1..999999 until no such file exists.
#pragma once

#include <string>

// ext with its dot (".TGA"). The name is taken, not created.
std::string NewTempFileName(const std::string& ext);
// The same rule in another folder (host or DOS path).
std::string NewTempFileNameIn(const std::string& dir, const std::string& ext);
