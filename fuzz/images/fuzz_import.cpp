// Fuzzes the import road of image fields on outside bytes: the source's information for Maintain Aspect
// Ratio, the scaling, and the conversions for the display's depth and the field's format. Every run ends
// with a processed image (a TGA or PCX that the image library reads) or one of the road's own messages,
// and leaves no temporary file behind.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "core/fileset.h"
#include "editor/images/acquire.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"

namespace fs = std::filesystem;

namespace {

class Messages : public forms::Prompter {
public:
    int messageBox(const std::string& prompt, const std::string&, int) override {
        said.push_back(prompt);
        return forms::IDOK;
    }
    std::vector<std::string> said;
};

struct Setup {
    fs::path dir;
    Messages messages;
    Setup() {
        dir = fs::temp_directory_path() / ("corvane-fuzz-import-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy_file(fs::path(CORVANE_BIN_DIR) / "default.pal", dir / "default.pal",
                      fs::copy_options::overwrite_existing);
        obutil::setLibraryPath(std::string(CORVANE_BIN_DIR) + "/libobutil.so");
        ::setenv("CORVANE_OBUTIL_SHM", "private", 1);
        gProgramDir = dir.string();
        forms::setPrompter(&messages);
    }
};

bool isTemporary(const std::string& name) {
    return name.size() > 1 && name[0] == 't' && name[1] >= '0' && name[1] <= '9';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size < 4) return 0;
    static const char* extensions[] = {".tga", ".pcx", ".bmp", ".gif"};
    const std::uint8_t pick = data[0];
    const int fieldWidth = 1 + data[1] % 64, fieldHeight = 1 + data[2] % 64;
    gPelDepth = (pick & 0x04) ? 8 : 16;
    gSTU.object.options = (pick & 0x08) ? "2" : "1";
    const std::string source = (setup.dir / (std::string("source") + extensions[pick & 3])).string();
    std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(data + 3), std::streamsize(size - 3));

    setup.messages.said.clear();
    int width = fieldWidth, height = fieldHeight;
    if (pick & 0x10) {
        std::int16_t info[3] = {0, 0, 0};
        if (obutil::ImgInfo(source.c_str(), info) != 0 || info[0] <= 0 || info[1] <= 0) {
            fs::remove(source);
            return 0;  // the road stops here with "Error Processing"
        }
        AspectSize(info[0], info[1], fieldWidth, fieldHeight, width, height);
        if (width < 1 || height < 1 || width > fieldWidth || height > fieldHeight) std::abort();
    }
    const std::string processed = ConvertImageFile(source, width, height);
    if (processed.empty()) {
        // Failing, the road says why, in its own words.
        if (setup.messages.said.size() != 1) std::abort();
        const std::string& m = setup.messages.said[0];
        if (m != "Error Processing " + source && m.rfind("File '", 0) != 0) std::abort();
    } else {
        const std::string host = dosfs::hostPath(processed);
        if (!fs::exists(host)) std::abort();
        const bool pcx = gSTU.object.options == "2";
        if (!pcx && obutil::GetTGAPelDepth(host.c_str()) <= 0) std::abort();
        if (pcx) {
            std::ifstream in(host, std::ios::binary);
            if (in.get() != 10) std::abort();  // a PCX begins with its maker's byte
        }
        fs::remove(host);
    }
    fs::remove(source);
    for (const auto& e : fs::directory_iterator(setup.dir))
        if (isTemporary(e.path().filename().string())) std::abort();  // a temporary file was left
    return 0;
}
