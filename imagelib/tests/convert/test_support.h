// Helpers of the conversion tests: TGA fixtures built in code, temporary folders, files,
// and ImageMagick's tools as the independent reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace convtest {

using Bytes = std::vector<std::uint8_t>;

// A TGA file from its header fields, identification field, colour map and pixel bytes.
struct TgaSpec {
    int idLength = 0;
    int colorMapType = 0;
    int imageType = 2;
    int firstEntry = 0;
    int mapLength = 0;
    int entrySize = 0;
    int xOrigin = 0, yOrigin = 0;
    int width = 1, height = 1;
    int bitsPerPixel = 16;
    int descriptor = 0;
};
Bytes makeTga(const TgaSpec& spec, const Bytes& mapBytes, const Bytes& pixelBytes);
Bytes words(std::initializer_list<unsigned> w);  // little-endian 16-bit values

class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const;

private:
    std::string path_;
};

void writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);
bool fileExists(const std::string& path);

// Our own reading of a TGA file as we write them (uncompressed type 1 with a 24-bit map, or
// type 2 of 16 or 24 bits): rows top first, R, G, B; 16-bit pixels as 5-bit channels x 8.
// ok is false for any other layout or a file of the wrong length.
Bytes decodeOurs(const Bytes& file, bool& ok);

// ImageMagick's reading of a file, turned upright by its origin: rows top first, R, G, B bytes. A
// reading that fails or gives nothing fails the calling test (and gives an empty answer).
Bytes peerRgb(const std::string& file);
std::string peerIdentify(const std::string& file, const std::string& format);

}  // namespace convtest
