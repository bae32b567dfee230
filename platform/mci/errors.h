// The error numbers and texts of the media command interpreter: one table, read by mciGetErrorString.
#pragma once

#include <string>

namespace mci {

enum MediaError : int {
    kErrNone = 0,
    kErrBadInteger = 258,          // a number in the command is no number
    kErrUnknownKeyword = 259,      // a word the command does not take
    kErrUnknownCommand = 261,      // the first word is no command
    kErrNoDevice = 263,            // the alias or device is not open
    kErrUnknownDeviceType = 266,   // "type" names no device of ours
    kErrNoDeviceForFile = 271,     // no type given and the extension names no device
    kErrMissingParameter = 273,    // a word that needs a value has none, or the command is empty
    kErrUnsupported = 274,         // the device cannot do this
    kErrFileNotFound = 275,        // the file is not there
    kErrOutOfRange = 282,          // a value outside what the clip or device allows
    kErrDuplicateAlias = 289,      // the alias is in use
    kErrInvalidFile = 296,         // the file cannot be decoded by the device
    kErrNoVideo = 346,             // the clip has no picture: no window or destination
    kErrBadWindowHandle = 347,     // the handle names no window of this program
    kErrNoSoundDevice = 348,       // the sound output could not be started
};

// The text of an error number; empty when the number is not ours.
std::string errorText(int error);

}  // namespace mci
