// Version-checked installation of one file: the source (plain or SZDD-compressed) is expanded into a
// temporary file beside the destination, checked against the installed file and renamed into place.
// Results are the published bit flags of the old installation service.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// Install flags.
inline constexpr unsigned VIFF_FORCEINSTALL = 0x0001;
inline constexpr unsigned VIFF_DONTDELETEOLD = 0x0002;

// Result bits (0: installed).
inline constexpr std::uint32_t VIF_TEMPFILE = 0x00001;
inline constexpr std::uint32_t VIF_MISMATCH = 0x00002;
inline constexpr std::uint32_t VIF_SRCOLD = 0x00004;
inline constexpr std::uint32_t VIF_DIFFLANG = 0x00008;
inline constexpr std::uint32_t VIF_DIFFCODEPG = 0x00010;
inline constexpr std::uint32_t VIF_DIFFTYPE = 0x00020;
inline constexpr std::uint32_t VIF_WRITEPROT = 0x00040;
inline constexpr std::uint32_t VIF_FILEINUSE = 0x00080;
inline constexpr std::uint32_t VIF_OUTOFSPACE = 0x00100;
inline constexpr std::uint32_t VIF_ACCESSVIOLATION = 0x00200;
inline constexpr std::uint32_t VIF_SHARINGVIOLATION = 0x00400;
inline constexpr std::uint32_t VIF_CANNOTCREATE = 0x00800;
inline constexpr std::uint32_t VIF_CANNOTDELETE = 0x01000;
inline constexpr std::uint32_t VIF_CANNOTRENAME = 0x02000;
inline constexpr std::uint32_t VIF_CANNOTDELETECUR = 0x04000;
inline constexpr std::uint32_t VIF_OUTOFMEMORY = 0x08000;
inline constexpr std::uint32_t VIF_CANNOTREADSRC = 0x10000;
inline constexpr std::uint32_t VIF_CANNOTREADDST = 0x20000;
inline constexpr std::uint32_t VIF_BUFFTOOSMALL = 0x40000;

// The version note: the last kVersionNoteSize bytes of a file, "\n[corvane version AAAAA.BBBBB.CCCCC.DDDDD]"
// with four five-digit numbers. The build appends it to the programs and libraries it puts on the
// install disks; a file without it carries no version and is installed without a version check.
using FileVersion = std::array<std::uint16_t, 4>;
inline constexpr std::size_t kVersionNoteSize = 42;
std::string versionNote(const FileVersion& version);
std::optional<FileVersion> readVersionNote(std::string_view fileBytes);

// Installs sourceDir + sourceName as destDir + destName. Directories are path texts for platform/dosfs;
// a missing trailing separator is supplied.
// - The destination directory must exist (else VIF_CANNOTCREATE).
// - An unreadable or damaged source gives VIF_CANNOTREADSRC and leaves the destination untouched.
// - An installed file with a newer version note gives VIF_SRCOLD | VIF_MISMATCH unless forced; one whose
//   owner write bit is clear gives VIF_WRITEPROT, forced or not (also for root). Both leave the expanded
//   copy beside the destination (VIF_TEMPFILE) and name it in tempFile.
// - A source that is a copy left so by an earlier call, in the destination directory, is renamed into
//   place without another copy: the second, forcing call of the published protocol.
// curDir receives the directory of the installed file (the destination directory).
// bufferLength bounds both answers: VIF_BUFFTOOSMALL when the temporary name does not fit.
std::uint32_t VerInstallFile(unsigned flags, std::string_view sourceName, std::string_view destName,
                             std::string_view sourceDir, std::string_view destDir, std::string& curDir,
                             std::string& tempFile, int bufferLength = 255);

// True when the name is one of the temporary copies VerInstallFile leaves.
bool isInstallTempName(std::string_view name);

}  // namespace shell
