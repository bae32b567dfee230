// File-name and number utilities shared by the main program and the device setup program: file
// existence with wildcards, splitting paths, copying a directory's files, digit filters, min and max,
// and the two index-key builders.
#pragma once

#include <cstdint>
#include <string>

// Trims name (the caller's variable too); true when a search for it finds a normal file (wildcards
// allowed in the last component). Never fails: any error gives false.
bool FileExists(std::string& name);
bool FileExists(const std::string& name);

// Empties dir, name and ext, trims full, then scans it from the end: each "." met before the first
// separator from the right cuts off what follows as the extension; at the last separator the rest
// becomes the name; what is left becomes the directory, without its trailing separator. A text without
// separator leaves the name empty and gives the text before its first "." as the directory.
// "\" is the separator; "/" counts as one too, so host paths split the same way.
void SplitPath(std::string& full, std::string& dir, std::string& name, std::string& ext);

// The text before the last separator ("\" or "/"), or "" when there is none; path itself is cut to end
// at that separator (unchanged when there is none).
std::string ParentPath(std::string& path);

// Copies every normal file of source to target under the same name ("\" appended to either directory
// when missing). False when a copy failed (the others are still tried).
bool CopyDirectoryFiles(std::string source, std::string target);

// Keeps only the characters 0-9 . - + E e.
std::string NumericCharsOnly(const std::string& text);
// 0 without "."; otherwise the length of the trimmed picture minus the (1-based) position of its first ".".
int DecimalPlaces(const std::string& picture);
// A key-press code: digits and backspace (8) pass; anything else becomes 0 and beeps (through the hook).
int DigitKeyFilter(int key);
// What "beep" means; the forms layer installs it.
void SetBeepHook(void (*hook)());

std::int32_t MinOf(std::int32_t a, std::int32_t b);
std::int32_t MaxOf(std::int32_t a, std::int32_t b);

// The kind as decimal text right-aligned in 4 characters (key of tag ObjOrder).
std::string ObjTypeKey(long kind);
// Folder id right-aligned in 8 characters followed by the screen right-aligned in 2 (key of tag ScrnOrder).
std::string OwnScreenKey(long folderId, long screen);

// Trims blanks at both ends (the old Trim$: spaces only).
std::string TrimBlanks(const std::string& text);
std::string UpperCase(std::string text);
