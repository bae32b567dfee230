// Build step: the install disks DISK1, DISK2, ... with the installation description setupcr.ins, a tag
// file per disk and every file of the system compressed: the programs, the libraries (bound for the
// system directory), the help pages, an empty serial.ob, the video mode test picture, the readme, what
// mastering for DOS takes from the program directory (rtbind, glyphgen, DOSRT\ and fntdnf.txt) and
// the demo. The programs and libraries carry the version note the installer compares.
//   corvane_makedisks <bin folder> <demo folder or -> <output folder> <version a.b.c.d>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/serialtable.h"
#include "platform/shell/szdd.h"
#include "platform/shell/verinstall.h"
#include "platform/xbase/kit.h"
#include "setup/setup.h"

namespace fs = std::filesystem;

namespace {

struct DiskFile {
    int disk;
    int section;               // 0 program, 1 demo
    std::string subdir;        // source subdirectory on the disk ("" or "help")
    std::string destination;   // as the File line gives it
    std::string bytes;         // the file as installed
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool writeAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

// The video mode test picture: 200 x 150, 15-bit true colour, top row first: eight colour bars over a
// grey ramp. Drawn at the wrong pixel layout its colours shift visibly.
std::string testPicture() {
    const int w = 200, h = 150;
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = char(w & 0xFF);
    tga[13] = char(w >> 8);
    tga[14] = char(h & 0xFF);
    tga[15] = char(h >> 8);
    tga[16] = 16;
    tga[17] = 0x20;
    const unsigned bars[] = {0x7FFF, 0x7FE0, 0x03FF, 0x03E0, 0x7C1F, 0x7C00, 0x001F, 0x0000};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned word;
            if (y < 100) {
                word = bars[x * 8 / w];
            } else {
                const unsigned g = unsigned(x * 31 / (w - 1));
                word = g << 10 | g << 5 | g;
            }
            tga += char(word & 0xFF);
            tga += char(word >> 8);
        }
    return tga;
}

std::string emptySerialTable(const fs::path& work) {
    const fs::path file = work / "serial.ob";
    fs::remove(file);
    const Code4 code = d4init_v();
    const Data4 t = CreateSerialTable(code, file.string());
    const bool ok = t > 0 && d4close(t) == 0;
    d4initUndo(code);
    return ok ? readAll(file) : std::string();
}

const char* kReadme =
    "Corvane 4.0\r\n"
    "===========\r\n"
    "\r\n"
    "Corvane builds multimedia applications out of files of folders and screens and presents them\r\n"
    "full screen.\r\n"
    "\r\n"
    "After the installation:\r\n"
    "- \"Corvane\" in the program group starts the authoring program;\r\n"
    "- \"Hardware Setup\" records the boards, the colour depth, the delay calibration and the serial\r\n"
    "  devices; run it again whenever they change;\r\n"
    "- \"Showpiece Demo\" opens the demonstration application, when it was installed.\r\n"
    "\r\n"
    "Settings live in ob.ini in your settings folder; the serial devices in serial.ob beside the program.\r\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s BIN DEMO|- OUT a.b.c.d\n", argv[0]);
        return 2;
    }
    const fs::path bin = argv[1], out = argv[3];
    const std::string demo = argv[2];
    shell::FileVersion version{};
    if (std::sscanf(argv[4], "%hu.%hu.%hu.%hu", &version[0], &version[1], &version[2], &version[3]) != 4) {
        std::fprintf(stderr, "bad version %s\n", argv[4]);
        return 2;
    }
    const std::string note = shell::versionNote(version);
    std::vector<DiskFile> files;
    auto program = [&](int disk, const std::string& dest, const fs::path& from) {
        std::string bytes = readAll(from);
        if (bytes.empty()) {
            std::fprintf(stderr, "missing %s\n", from.c_str());
            std::exit(1);
        }
        files.push_back({disk, 0, "", dest, bytes + note});
    };
    program(1, "obwin", bin / "obwin");
    program(1, "devprep", bin / "devprep");
    // obwin loads the media and capture modules from its own folder.
    program(1, "libcorvane_media.so", bin / "libcorvane_media.so");
    program(1, "libcorvane_capture.so", bin / "libcorvane_capture.so");
    // Mastering for DOS runs these two and copies DOSRT\ whole; the conversion reads fntdnf.txt.
    program(1, "rtbind", bin / "rtbind");
    program(1, "glyphgen", bin / "glyphgen");
    auto plain = [&](const std::string& subdir, const std::string& dest, const fs::path& from) {
        if (!fs::is_regular_file(from)) {
            std::fprintf(stderr, "missing %s\n", from.c_str());
            std::exit(1);
        }
        files.push_back({1, 0, subdir, dest, readAll(from)});
    };
    plain("", "fntdnf.txt", bin / "fntdnf.txt");
    std::vector<fs::path> runtime;
    if (fs::is_directory(bin / "DOSRT"))
        for (const auto& e : fs::directory_iterator(bin / "DOSRT"))
            if (e.is_regular_file()) runtime.push_back(e.path());
    if (runtime.empty()) {
        std::fprintf(stderr, "missing %s\n", (bin / "DOSRT").c_str());
        return 1;
    }
    std::sort(runtime.begin(), runtime.end());
    for (const fs::path& p : runtime) plain("dosrt", "DOSRT\\" + p.filename().string(), p);
    files.push_back({1, 0, "", "readme.wri", kReadme});
    files.push_back({1, 0, "", "obtest.tga", testPicture()});
    fs::create_directories(out);
    const std::string serial = emptySerialTable(out);
    if (serial.empty()) {
        std::fprintf(stderr, "cannot make serial.ob\n");
        return 1;
    }
    fs::remove(out / "serial.ob");
    files.push_back({1, 0, "", "serial.ob", serial});
    if (fs::exists(bin / "default.pal")) files.push_back({1, 0, "", "default.pal", readAll(bin / "default.pal")});
    std::vector<fs::path> pages;
    for (const auto& e : fs::directory_iterator(bin / "help" / "obwin")) pages.push_back(e.path());
    std::sort(pages.begin(), pages.end());
    for (const fs::path& p : pages)
        files.push_back({1, 0, "help", "help\\obwin\\" + p.filename().string(), readAll(p)});
    for (const char* lib : {"libobutil.so", "libcorvane_imagefile.so", "libanimctl.so"})
        program(2, std::string("$(SYSDIR)\\") + lib, bin / lib);
    if (demo != "-") {
        std::vector<fs::path> demoFiles;
        for (const auto& e : fs::directory_iterator(demo))
            if (e.is_regular_file()) demoFiles.push_back(e.path());
        std::sort(demoFiles.begin(), demoFiles.end());
        for (const fs::path& p : demoFiles) {
            files.push_back({3, 1, "demo", "showpiece\\" + p.filename().string(), readAll(p)});
            if (p.filename() == "DEMO.app") files.push_back({3, 1, "demo", "showpiece\\showpiece.app", readAll(p)});
        }
    }

    // The disks, their tag files and the compressed files.
    const int disks = demo != "-" ? 3 : 2;
    for (int d = 1; d <= 4; ++d) fs::remove_all(out / ("DISK" + std::to_string(d)));
    std::ostringstream ins;
    ins << "[Settings]\r\nProgramTitle=Corvane Setup\r\nBackgroundTitle=Corvane 4.0\r\n"
        << "DefaultDirectory=C:\\CORVANE\r\n\r\n[Source Media Descriptions]\r\n";
    for (int d = 1; d <= disks; ++d) {
        const fs::path disk = out / ("DISK" + std::to_string(d));
        const std::string tag = "disk" + std::to_string(d) + ".tag";
        writeAll(disk / tag, "Corvane 4.0 disk " + std::to_string(d) + "\r\n");
        ins << "Disk" << d << "=Corvane Disk " << d << "," << tag << "\r\n";
    }
    ins << "\r\n[Installation Sections]\r\nSection1=Program,Corvane Program Files,!OPTIONAL\r\n";
    if (demo != "-") ins << "Section2=Showpiece,Showpiece Demo,OPTIONAL\r\n";
    std::ostringstream lines[2];
    int count[2] = {0, 0};
    // Names that compress alike (DEMO.IST and DEMO.ISC both become DEMO.IS_) go into folders of their own.
    std::set<std::string> taken;
    for (DiskFile& f : files) {
        const std::string name = f.destination.substr(f.destination.rfind('\\') + 1);
        const std::string diskName = CompressedName(name);
        const std::string base = f.subdir;
        for (int n = 2; !taken.insert(std::to_string(f.disk) + "/" + Upper(f.subdir + "/" + diskName)).second; ++n)
            f.subdir = (base.empty() ? "more" : base) + std::to_string(n);
        fs::path target = out / ("DISK" + std::to_string(f.disk));
        if (!f.subdir.empty()) target /= f.subdir;
        if (!writeAll(target / diskName, shell::compressSzdd(f.bytes, name.back()))) {
            std::fprintf(stderr, "cannot write %s\n", (target / diskName).c_str());
            return 1;
        }
        lines[f.section] << "File" << ++count[f.section] << "=" << f.disk << "," << f.subdir << "," << f.destination
                         << "," << f.bytes.size() << "\r\n";
    }
    ins << "\r\n[Program]\r\n" << lines[0].str();
    if (demo != "-") ins << "\r\n[Showpiece]\r\n" << lines[1].str();
    if (!writeAll(out / "DISK1" / kDescriptionFile, ins.str())) return 1;
    // The installer itself runs from the first disk as it is.
    const fs::path installer = bin / "setupcr";
    if (fs::exists(installer)) {
        fs::copy_file(installer, out / "DISK1" / "setupcr", fs::copy_options::overwrite_existing);
    }
    writeAll(out / "disks.stamp", argv[4]);
    return 0;
}
