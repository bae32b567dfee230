// The error log ERROR.LOG in the current directory: one line per error, the text, four blanks and the
// time stamp "mm/dd/yy  hh:mm:ss am", CR LF ended; created when missing, only ever appended to.
#pragma once

#include <ctime>
#include <string>

// Appends one line. A failure to write the log is swallowed: logging never raises an error of its own.
// Returns whether the line was written.
bool LogError(const std::string& text);

// The time stamp of a log line for the given local time ("12/21/26  07:05:09 pm", 21 characters).
std::string LogTimeStamp(const std::tm& localTime);
// The whole line without its CR LF.
std::string LogLine(const std::string& text, const std::tm& localTime);
