// Image fields and image acquisition: the Image menu's Import, Capture, Delete, Show Name and Options,
// and AcquireImageIntoField, which the Capture button shares: a source file (typed or picked, or a frame
// of the capture board) scaled to the field, converted to its save format and the display's depth, and
// stored under a new name in the folder's P<n> column.
#pragma once

#include <functional>
#include <string>

// The Maintain Aspect Ratio choice of the last import dialog (every later acquisition follows it).
extern bool gKeepAspect;

// Calls into subsystems built elsewhere, filled by the program; an empty one acts as Cancel.
struct ImageLinks {
    // The table view of the folders with the definition type given ("None": the image-name table).
    std::function<void(const std::string& definitionType)> showTableView;
    // The directory picker frmSelectDir with its title, starting at the current directory: true with the
    // directory chosen.
    std::function<bool(const std::string& title, std::string& directory)> selectDirectory;
};
ImageLinks& imageLinks();

// Image > Capture (5) and Import (7): each image field of the screen in turn is offered.
void AcquireImageCommand(int action);
// Acquires an image for the current image field (5 capture, 7 import): -1 when one was stored, else 0.
int AcquireImageIntoField(int action);
// Scales the source to width x height and converts it for the current field and display: the processed
// temporary file, or "" after the message of the failure.
std::string ConvertImageFile(const std::string& source, int width, int height);
// A frame of the capture board in a new temporary TGA; "" when none was taken.
std::string CaptureFrameToFile();
// Where the image of the given type ("TGA", "PCX") goes: the next automatic name, or the save dialog's
// choice ("" when cancelled, gCancelled then set).
std::string ChooseImageSaveFile(const std::string& type);
// ImageSavePath\P<7 digits>.<type>, the counter gLastImageFile moved on past every name that exists.
std::string NextAutoImageName(const std::string& type);
// frmImportName: the image file to import ("" when cancelled); caption "" keeps the form's own.
std::string AskImportName(const std::string& caption);
// Image fields in the screen object list.
int CountImageFields();
// Image > Delete: an image field picked on the canvas loses its image.
void DeleteImageCommand();
// The current image field's image of the current folder, after a question.
void DeleteFieldImage();
// Image > Show Name: the table of image names.
void ShowImageNames();
// Image > Options: frmImageOptions.
void ShowImageOptions();

// The size an image of imageWidth x imageHeight takes in a field of fieldWidth x fieldHeight with its
// proportions kept: the field's size with one side cut to the nearest whole number, at least 1.
void AspectSize(int imageWidth, int imageHeight, int fieldWidth, int fieldHeight, int& width, int& height);

// The longest path a P<n> column holds.
constexpr std::size_t kImagePathLength = 48;
