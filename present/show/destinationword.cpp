// The destination words of buttons without their angle brackets.
#include "present/show/destinationword.h"

#include "common/fileutil.h"

std::string StripAngleBrackets(const std::string& text) {
    const std::string t = TrimBlanks(text);
    if (t.size() >= 2 && t.front() == '<' && t.back() == '>') return UpperCase(t.substr(1, t.size() - 2));
    return t;
}
