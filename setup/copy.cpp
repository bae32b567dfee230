// Copying the selected files disk by disk: the disk prompt, the version-checked installation of each
// file with its questions and messages, and the status window's label and gauge.
#include <QLabel>
#include <QLineEdit>

#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/shell/verinstall.h"
#include "setup/forms.h"
#include "setup/setup.h"

// Walks the disks in table order and installs the selected files of each, stopping at the first
// failure or cancellation. CopyAllFiles secures a disk through AskForDisk, passes each file to
// InstallFile and draws the gauge from gCopiedBytes. InstallFile turns the result bits of
// VerInstallFile into a message or a question through ExplainVersionConflict, then forces, drops
// or reports the file. The disk, section and file tables must be filled beforehand, because the
// section number of a file is used as an index unchecked. Files installed before a stop are not
// removed here.
std::int64_t gCopiedBytes = 0;

namespace {

// The destructor brings the pointer back on every return path of InstallFile. It sets the default
// shape, not the one that was showing before.
struct Hourglass {
    Hourglass() { forms::setScreenPointer(forms::Pointer::Hourglass); }
    ~Hourglass() { forms::setScreenPointer(forms::Pointer::Default); }
};

bool tagFilePresent(const std::string& dir, const std::string& tag) {
    return !tag.empty() && dosfs::FileExists(WithBackslash(dir) + tag);
}

}  // namespace

// Several bits can be set in r, but only the first matching row speaks, so the row order is a
// priority. With VIF_SRCOLD and VIF_WRITEPROT both set, the answer is the "older" text with
// mayForce true.
ConflictText VersionConflictText(std::uint32_t r, const std::string& sourceName, const std::string& destName) {
    const std::string name = Upper(destName), source = Upper(sourceName);
    const std::string drive = name.empty() ? std::string() : name.substr(0, 1);
    const std::string access = "An access violation occured while creating, deleting, or renaming the file " + name + ".";
    struct Row {
        std::uint32_t flag;
        std::string text;
    };
    // The first four rows are the conflicts the user may override, and the loop knows them by
    // position alone. A row inserted among them or above them shifts that boundary.
    const Row rows[] = {
        {shell::VIF_SRCOLD, "The file you are about to install is older than the pre-existing file."},
        {shell::VIF_DIFFLANG,
         "The file you are about to install has a different language or code-page value than the pre-existing file."},
        {shell::VIF_DIFFCODEPG,
         "The file you are about to install requires a code-page that cannot be displayed by the currently running "
         "version of Windows."},
        {shell::VIF_DIFFTYPE,
         "The file you are about to install has a different type, sub-type, or operating system than the "
         "pre-existing file."},
        {shell::VIF_WRITEPROT, "The file, " + name +
                                   " is write-protected.  Please change the attributes of this file and re-install "
                                   "the program."},
        {shell::VIF_FILEINUSE, "The file, " + name + " is in use.  Please close all applications and re-attempt Setup."},
        {shell::VIF_OUTOFSPACE, "Cannot create a temporary file, " + name + "on the " + drive + " drive."},
        {shell::VIF_ACCESSVIOLATION, access},
        {shell::VIF_SHARINGVIOLATION,
         "An sharing violation occured while creating, deleting, or renaming the file " + name + "."},
        {shell::VIF_CANNOTDELETE, "The destination file,  " + name + " cannot be deleted."},
        {shell::VIF_CANNOTRENAME, access},
        {shell::VIF_OUTOFMEMORY, "The installation utility ran out of memory while trying to uncompress the file, " +
                                     name + ".  Please close some of your applications and try again."},
        {shell::VIF_CANNOTREADSRC, "Cannot read the source file, " + source + "."},
        {shell::VIF_CANNOTREADDST, "Cannot read the destination file, " + name + "."},
        {shell::VIF_BUFFTOOSMALL,
         "Internal error, buffer too small for temporary source file.  This error should not happen!"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Comparing with the whole flag means that a constant made of several bits matches only
        // when all of them are set.
        if ((r & rows[i].flag) != rows[i].flag) continue;
        ConflictText t;
        t.mayForce = i < 4;
        // The row of a file that cannot be deleted speaks only when a temporary copy was made.
        if (rows[i].flag != shell::VIF_CANNOTDELETE || (r & shell::VIF_TEMPFILE)) t.text = rows[i].text;
        // A matched row ends the search even when it leaves the text unset, so a silent result
        // never falls through to the unknown error below.
        return t;
    }
    // Reached when no row matches, for example when r is VIF_CANNOTCREATE alone, which has no row.
    return {"Unknow error while copying the file " + name + ".", false};
}

bool ConfirmReplace(const std::string& text) {
    return forms::MsgBox(text + "\n\rDo you want to replace this file?", forms::MB_YESNO | forms::MB_ICONQUESTION,
                         "SETUP") == forms::IDYES;
}

// Both output flags are assigned on every path. force becomes true only for a conflict that may be
// overridden and that the user answered with Yes.
void ExplainVersionConflict(std::uint32_t r, const std::string& sourceName, const std::string& destName,
                            bool& mayForce, bool& force) {
    const ConflictText t = VersionConflictText(r, sourceName, destName);
    mayForce = t.mayForce;
    force = false;
    // Nothing is shown here, but r is still nonzero in InstallFile, so its general failure message
    // follows.
    if (!t.text) return;
    if (t.mayForce) force = ConfirmReplace(*t.text);
    else forms::MsgBox(*t.text, forms::MB_OK, "SETUP");
}

// Returns at once, leaving sourceDir alone, when the tag file is already there. Otherwise it
// prompts until the tag file is found or the user cancels, offering the last folder typed each
// time. CopyAllFiles passes gSourceDir itself, so the folder accepted for one disk is the first
// one tried for the next.
bool AskForDisk(int number, const std::string& label, std::string& sourceDir, const std::string& tagFile) {
    while (!tagFilePresent(sourceDir, tagFile)) {
        PromptForDisk prompt(gSetupWindow);
        prompt.setWindowTitle(QString::fromStdString(gSetupTitle));
        prompt.txtDir->setText(QString::fromStdString(sourceDir));
        std::string disk = "Disk " + std::to_string(number);
        if (!label.empty()) disk += " (" + label + ")";
        prompt.lblDisk->setText(QString::fromStdString(disk));
        prompt.exec();
        forms::DoEvents();
        if (prompt.cancelled) {
            // sourceDir keeps its last value on cancellation, and the flag tells a cancelled setup
            // from a failed one.
            gSetupCancelled = true;
            return false;
        }
        // A typed folder is taken from where the user is; later changes of directory never move it.
        sourceDir = WithBackslash(dosfs::hostPath(prompt.txtDir->text().toStdString()));
    }
    return true;
}

// True means that the setup may go on, which includes a file the user chose not to replace. Every
// false result has been explained by a message box first.
bool InstallFile(std::string sourceDir, const std::string& sourceName, std::string destDir,
                 const std::string& destName) {
    Hourglass busy;
    sourceDir = WithBackslash(sourceDir);
    destDir = WithBackslash(destDir);
    const std::string source = sourceDir + sourceName;
    // A file that exists but cannot be read is refused here, before any installation is tried.
    if (!dosfs::FileExists(source) || !dosfs::readFile(source)) {
        forms::MsgBox("Error occurred while attempting to copy file.  Could not locate file: \"" + source + "\"",
                      forms::MB_OK | forms::MB_ICONINFORMATION, "SETUP");
        return false;
    }
    std::string current, temp;
    std::uint32_t r = shell::VerInstallFile(0, sourceName, destName, sourceDir, destDir, current, temp);
    // This is an equality and not a bit test: the folders are made and the call repeated only when
    // VIF_CANNOTCREATE is the sole result. The second result replaces the first and goes through
    // the same handling.
    if (r == shell::VIF_CANNOTCREATE) {
        CreateDestinationDirs(destDir);
        r = shell::VerInstallFile(0, sourceName, destName, sourceDir, destDir, current, temp);
    }
    if (r != 0) {
        bool mayForce = false, force = false;
        ExplainVersionConflict(r, sourceName, destName, mayForce, force);
        // Without a temporary copy there is nothing to force into place, so even a Yes then leaves
        // r nonzero and ends in the failure message.
        const bool haveCopy = (r & shell::VIF_TEMPFILE) && !temp.empty();
        if (mayForce && haveCopy && force) {
            // Yes: the copy the first call left beside the destination goes into place.
            r = shell::VerInstallFile(shell::VIFF_FORCEINSTALL, temp, destName, destDir, destDir, current, temp);
        } else if (mayForce && haveCopy) {
            // No: the installed file stays, the copy goes, and the installation goes on.
            dosfs::removeFile(destDir + temp);
            // Clearing r makes the refusal a success, so CopyAllFiles continues and counts the
            // bytes of this file as done.
            r = 0;
        } else if (haveCopy) {
            // The conflict cannot be overridden: the copy is removed, but r stays set so that the
            // failure is reported.
            dosfs::removeFile(destDir + temp);
        }
    }
    // Also catches a forced installation that failed, since r then holds the result of that second
    // call.
    if (r != 0) {
        forms::MsgBox("Error occurred while attempting to copy file: \"" + source + "\"",
                      forms::MB_OK | forms::MB_ICONINFORMATION, gSetupTitle);
        return false;
    }
    return true;
}

bool CopyAllFiles() {
    gCopiedBytes = 0;
    // Closes the status window on every way out, including a cancelled prompt and a failed file.
    struct Unload {
        ~Unload() { UnloadStatusWindow(); }
    } unload;
    for (const DiskEntry& disk : gDisks) {
        bool wanted = false;
        for (const FileEntry& f : gFiles)
            wanted = wanted || (f.disk == disk.number && gSections[std::size_t(f.section)].selected);
        // A disk without a selected file is never asked for.
        if (!wanted) continue;
        if (!AskForDisk(disk.number, disk.label, gSourceDir, disk.tagFile)) return false;
        // Opened only once the first needed disk is in place, then reused for the later ones.
        if (!StatusWindow()) ShowStatusWindow();
        for (const FileEntry& f : gFiles) {
            if (f.disk != disk.number || !gSections[std::size_t(f.section)].selected) continue;
            // The disks carry the files under their compressed names: SETUP.EXE is looked for as
            // SETUP.EX_.
            std::string sourceName = CompressedName(f.destName);
            if (!f.sourceSubdir.empty() && f.sourceSubdir.find_first_not_of(' ') != std::string::npos)
                sourceName = f.sourceSubdir + "\\" + sourceName;
            if (StatusDlg* s = StatusWindow()) {
                s->Label1->setText(QString::fromStdString("Copying file: \n\r" + Upper(f.destDir + f.destName)));
                s->Label1->repaint();
            }
            // Messages run before the file is installed, while gSetupCancelled is tested after it,
            // so a cancellation that arrives here takes effect once the current file is finished.
            forms::DoEvents();
            if (!InstallFile(gSourceDir, sourceName, f.destDir, f.destName) || gSetupCancelled) return false;
            // Rounded per file exactly as SumSectionBytes does it, so a file of 5000 bytes on
            // 4096-byte clusters advances the count by 8192.
            gCopiedBytes += RoundedSize(f.size, gClusterSize);
            if (StatusDlg* s = StatusWindow()) s->DrawGauge(GaugePercent(gCopiedBytes, gTotalBytes));
        }
    }
    // With nothing selected no status window was opened, so no gauge is drawn and the result is
    // still true.
    if (StatusDlg* s = StatusWindow()) s->DrawGauge(GaugePercent(gCopiedBytes, gTotalBytes));
    return true;
}
