// The background files of the background directory: the thumbnails the chooser lists, the import of an
// image as <name>.B16, .B04 (screen size) and .T16, .T04 (94 x 64), and the deletion of a background's
// files. The stored background is the name in capitals.
#pragma once

#include <string>
#include <vector>

// The thumbnails of the background directory (*.T16 above 8 bits per pixel, else *.T04), names as stored
// on disk, sorted ignoring case. found is false when the directory does not exist.
std::vector<std::string> ListBackgroundThumbnails(bool* found = nullptr);

// Why a background name cannot be stored ("" when it can): longer than the 32 characters of dbBackGrnd,
// or holding a path separator or a wildcard.
std::string BackgroundNameProblem(const std::string& name);

// Imports the image file as the background named after its base name. Every step is checked; a failure
// shows "Error Processing " + source and leaves any earlier files of that background as they were: they
// are replaced only once all four new files exist. False when nothing was imported.
bool ImportBackground(const std::string& source);

// Deletes every file of the background directory whose name without extension equals name (any case,
// any extension). Returns how many went.
int DeleteBackgroundFiles(const std::string& name);
