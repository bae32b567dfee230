// Callers of libobutil for the programs: the library is loaded from the program directory at
// the first call and each function is bound by name without regard to letter case. Results
// are the library's; when the library or a function cannot be found the callers give -1
// (0 for the value conversions) and loadError() says why.
#pragma once

#include <cstdint>
#include <string>

namespace gdi {
class DC;
}

namespace obutil {

// The library to load instead of <program directory>/libobutil.so (tests, tools); before the first call.
void setLibraryPath(const std::string& path);
// Empty while everything was found; else what could not be loaded or bound.
std::string loadError();
// The library's function of that name in any letter case; nullptr when it has none.
void* findFunction(const std::string& name);

// ---- display state, TGA display and palettes ------------------------------------------------
std::int16_t SETPELDEPTH(std::int16_t request);
std::int16_t GETPELDEPTH();
std::int16_t SETDLLCLIPAREA(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
std::int16_t SHOWTGA(gdi::DC* dc, std::int16_t x, std::int16_t y, std::int16_t reserved, const char* file,
                     std::int16_t flags);
std::int16_t OKTOSETPALETTE();
std::int16_t SETPALETTEFLAG(std::int16_t value);
std::int16_t SETFADEFLAG(std::int16_t value);
std::int16_t SAVESYSPAL();
std::int16_t SAMEPAL();
std::int16_t FADECLEANUP(gdi::DC* dest, gdi::DC* source);
std::int16_t SETCANVASPALETTE(std::int16_t ignored);

// ---- thumbnails, bevels and text ------------------------------------------------------------
std::int16_t CREATEICONFILE(gdi::DC* dc, const char* file);
std::int16_t SHADOWBEVEL(gdi::DC* dc, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                         std::int16_t width, std::int16_t step);
std::int16_t DISPLAYTEXT(gdi::DC* dc, const char* face, std::int16_t size, std::int16_t style, std::int16_t x,
                         std::int16_t y, std::uint32_t colour, const char* text);
// metrics: average character width, character height; extent: width, height (two int16 each).
std::int16_t TEXTDIMENSIONS(gdi::DC* dc, const char* face, std::int16_t size, std::int16_t style, const char* text,
                            std::int16_t* metrics, std::int16_t* extent);

// ---- TGA conversion and palette tables ------------------------------------------------------
std::int16_t GETTGAPELDEPTH(const char* file);
std::int16_t CUTTGAFILE(const char* source, const char* destination);
std::int16_t CREATEPALTABLE(const char* source, const char* table);
std::int16_t SETPALTABLE(const char* table);
std::int16_t TGA8TO16(const char* source, const char* destination);
std::int16_t TGA32_24TO15(const char* source, const char* destination);

// ---- FLI player -----------------------------------------------------------------------------
// command: 1 open, 2 next frame, 3 close, 4 rewind.
std::int16_t PLAYFLI(const char* file, std::int16_t x, std::int16_t y, gdi::DC* dc, std::int16_t command);

// ---- image files and value conversions ------------------------------------------------------
std::int16_t SHOWIMG(const char* file, std::int16_t x, std::int16_t y, gdi::DC* dc);
// info receives width, height, bits per pixel.
std::int16_t IMGINFO(const char* file, std::int16_t* info);
std::int16_t SCALEIMAGE(const char* source, const char* destination, std::int16_t width, std::int16_t height);
std::int16_t TGA2PCX(const char* source, const char* destination, std::int16_t depth);
std::int16_t TGATO4BIT(const char* source, const char* destination);
std::int16_t IMAGEXXXTOTGA(const char* source, const char* destination);
std::int16_t C888TO555(std::uint32_t colour);
std::uint32_t C555TO888(std::int16_t word);
std::int16_t L2BIN(std::int32_t value, std::uint8_t* bytes);
std::int32_t BIN2L(const std::uint8_t* bytes);

// ---- the spellings the programs use ---------------------------------------------------------
inline std::int16_t SetPELDepth(std::int16_t r) { return SETPELDEPTH(r); }
inline std::int16_t SetPelDepth(std::int16_t r) { return SETPELDEPTH(r); }
inline std::int16_t GetPELDepth() { return GETPELDEPTH(); }
inline std::int16_t showtga(gdi::DC* dc, std::int16_t x, std::int16_t y, std::int16_t reserved, const char* file,
                            std::int16_t flags) {
    return SHOWTGA(dc, x, y, reserved, file, flags);
}
inline std::int16_t OKToSetPalette() { return OKTOSETPALETTE(); }
inline std::int16_t SetFadeFlag(std::int16_t v) { return SETFADEFLAG(v); }
inline std::int16_t SaveSysPal() { return SAVESYSPAL(); }
inline std::int16_t SamePal() { return SAMEPAL(); }
inline std::int16_t FadeCleanup(gdi::DC* dest, gdi::DC* source) { return FADECLEANUP(dest, source); }
inline std::int16_t CreateIconFile(gdi::DC* dc, const char* file) { return CREATEICONFILE(dc, file); }
inline std::int16_t ShadowBevel(gdi::DC* dc, std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b,
                                std::int16_t w, std::int16_t step) {
    return SHADOWBEVEL(dc, l, t, r, b, w, step);
}
inline std::int16_t DisplayText(gdi::DC* dc, const char* face, std::int16_t size, std::int16_t style, std::int16_t x,
                                std::int16_t y, std::uint32_t colour, const char* text) {
    return DISPLAYTEXT(dc, face, size, style, x, y, colour, text);
}
inline std::int16_t TextDimensions(gdi::DC* dc, const char* face, std::int16_t size, std::int16_t style,
                                   const char* text, std::int16_t* metrics, std::int16_t* extent) {
    return TEXTDIMENSIONS(dc, face, size, style, text, metrics, extent);
}
inline std::int16_t GetTGAPelDepth(const char* f) { return GETTGAPELDEPTH(f); }
inline std::int16_t CutTGAFile(const char* s, const char* d) { return CUTTGAFILE(s, d); }
inline std::int16_t SetPalTable(const char* t) { return SETPALTABLE(t); }
inline std::int16_t TGA8To16(const char* s, const char* d) { return TGA8TO16(s, d); }
inline std::int16_t TGA32_24To15(const char* s, const char* d) { return TGA32_24TO15(s, d); }
inline std::int16_t ShowImg(const char* f, std::int16_t x, std::int16_t y, gdi::DC* dc) { return SHOWIMG(f, x, y, dc); }
inline std::int16_t ImgInfo(const char* f, std::int16_t* info) { return IMGINFO(f, info); }
inline std::int16_t ScaleImage(const char* s, const char* d, std::int16_t w, std::int16_t h) {
    return SCALEIMAGE(s, d, w, h);
}
inline std::int16_t TGATo4Bit(const char* s, const char* d) { return TGATO4BIT(s, d); }
inline std::int16_t C888To555(std::uint32_t c) { return C888TO555(c); }
inline std::int16_t L2Bin(std::int32_t v, std::uint8_t* b) { return L2BIN(v, b); }

}  // namespace obutil
