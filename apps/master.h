// Mastering: Application > Master, the collection of an application's files, and the mastering run that
// copies the run-time set, the tables, the backgrounds and every medium into the master directory with
// the references rewritten, for the Windows run time or converted for the DOS run time.
#pragma once

#include <string>
#include <vector>

#include "platform/xbase/kit.h"

// The master directory of the running mastering, as chosen (no trailing separator).
extern std::string gMasterDir;

// The output formats of the options dialog.
constexpr int kMasterDos = 1;
constexpr int kMasterWindows = 2;

// The Windows run-time set, copied in this order (the libraries from beside the program, else from the
// system directory; the rest from the program directory), then ob.ini.
extern const std::vector<const char*> kWindowsRuntimeFiles;
// The eight tables of an authoring file, copied for every file to master.
extern const std::vector<const char*> kFileSetExtensions;

// The source paths and names whose failed copy this run has reported (emptied when a run starts).
extern std::vector<std::string> FailedCopies;

// Application > Master: the checks (saved, start file present), the master directory chosen, made on
// request and refused when it holds files, then the Application Master dialog. Without an open
// application (File > Master) it beeps.
void MasterApplication();

// The files reachable from the start file through Goto, Answer and Keypad buttons, in the order found,
// in capitals, each once, those whose objects table exists in gFileDir.
std::vector<std::string> CollectApplicationFiles();

// The mastering run over the files in order; format kMasterDos or kMasterWindows. Shows "Mastering
// Complete" and returns true when it completed; false when the user stopped it or a step failed (said).
// The open file's tables are closed during the run and open again afterwards.
bool MasterFiles(const std::vector<std::string>& files, int format);

// Copies source to destination; on a failure not reported before in this run, asks "Could Not Copy File
// '<SOURCE>'.  Continue?". False when the user answered No.
bool CopyFileOrAsk(const std::string& source, const std::string& destination);
// Copies a medium into the master's subdirectory (made at its first use) and writes "<SUB>\<name>" into
// the field; warns "Warning:  Mastering Two Versions of <name>." when a different file of that name is
// there already. True when this copy failed and its source had not failed before in this run.
bool CopyMediaFile(Field4 field, const std::string& source, const std::string& subdirectory);
// The part after the last "\" or "/" (the whole text when there is none).
std::string FileNameOnly(const std::string& path);
// Where a reference of a table is read from: a reference with a drive or from the root stays, any
// other (with a directory or without) is taken from gFileDir.
std::string ReferenceSource(const std::string& reference);

// The DOS step: each file's tables converted in the master directory, then temp.app renamed to the
// application's .APP and rtbind run once. False (with a message naming the file) when any part failed.
bool ConvertMasterToDos(const std::vector<std::string>& files);
