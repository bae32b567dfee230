// A destination word of a button as the Goto dialog lists it: "<Next>" becomes "NEXT".
#pragma once

#include <string>

// Trims the text; when it then begins with "<" and ends with ">", its inside in capitals.
std::string StripAngleBrackets(const std::string& text);
