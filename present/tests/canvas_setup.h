// Shared set-up of the canvas tests: a fresh temp folder per test case (made current) and the
// 640 x 480, 16-bit canvas made the current one, drawing through the image library of this build.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/forms/canvas.h"

// <temp>/<prefix>-<pid>/<suite>_<case>, emptied and made the current directory.
std::filesystem::path MakeTestCaseFolder(const std::string& prefix);
// A 640 x 480 canvas at 16 bits, with gCanvas and its two drawing surfaces set to it.
std::unique_ptr<forms::Canvas> MakeCurrentCanvas();
// A database context and the objects table of a new work file set "T" in dir, made the current file
// (no folder, no screen yet); false when the table cannot be made.
bool OpenWorkObjectsTable(const std::filesystem::path& dir);
