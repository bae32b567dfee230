// The canvas side of the benchmarks: the program started with the image library and a 640 x 480 x 16
// canvas whose surfaces the drawing code uses.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/forms/canvas.h"

namespace benchsupport {

// The application of the benchmark program called name with the build's image library (its shared
// memory private to the process), and a scratch folder labelled label, which it returns.
std::filesystem::path StartImageProgram(const char* name, const std::string& label);

// The display at 640 x 480 x 16 and a canvas of that size as the drawing code's canvas, its surfaces
// read, the button kinds known.
std::unique_ptr<forms::Canvas> MakeCanvas640x480x16();

}  // namespace benchsupport
