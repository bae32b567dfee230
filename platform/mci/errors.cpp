// The one table of error numbers and texts of the media command interpreter.
#include "platform/mci/errors.h"

namespace mci {
namespace {

// Turns an error number into its sentence by scanning a constant table of number and text pairs.
// The search compares the numbers themselves, so the rows may stand in any order, and the first
// row would win if a number stood twice. A number without a row is no failure: the caller gets an
// empty string.
struct ErrorRow {
    int number;
    const char* text;
};

constexpr ErrorRow kErrors[] = {
    {kErrBadInteger, "A value in the command is not a whole number."},
    {kErrUnknownKeyword, "The command contains a word that this device does not take."},
    {kErrUnknownCommand, "The command is not one that media devices know."},
    {kErrNoDevice, "The specified device is not open or is not recognized by MCI."},
    {kErrUnknownDeviceType, "The device type named in the command is not installed."},
    {kErrNoDeviceForFile, "No device type is given, and no device plays files with this extension."},
    {kErrMissingParameter, "The command lacks a value that it needs."},
    {kErrUnsupported, "This device cannot carry out the command."},
    {kErrFileNotFound, "The file named in the command cannot be found."},
    {kErrOutOfRange, "A value in the command lies outside the range of the clip or device."},
    {kErrDuplicateAlias, "The alias is already used by a device that is open."},
    {kErrInvalidFile, "The file cannot be played by this device: it is damaged or of another format."},
    {kErrNoVideo, "The clip has no picture, so it has no window or destination."},
    {kErrBadWindowHandle, "The window handle does not name a window of this program."},
    {kErrNoSoundDevice, "The sound output could not be started."},
};

}  // namespace

// kErrNone has no row, so 0 gives the empty string just as an unknown number does: 275 finds the
// missing-file sentence, 260 runs through the table and finds nothing.
std::string errorText(int error) {
    for (const ErrorRow& row : kErrors)
        if (row.number == error) return row.text;
    return std::string();
}

}  // namespace mci
