// The font conversion table and the font files of the DOS output: reading fntdnf.txt, the lookup of a
// Windows font with its family fall-back and the default, and providing each font file once.
#include "apps/fontmap.h"

#include <cfenv>
#include <cmath>
#include <set>
#include <unordered_map>

#include "apps/dosconvert.h"
#include "apps/outsideprogram.h"
#include "common/delay.h"
#include "common/fileutil.h"
#include "core/base/globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"

// Turns the text of the conversion table into two lists with hash indexes, and answers from them
// which DOS font file stands for a Windows face, size and style. A lookup tries the exact entry,
// then a name built from the family prefix, then the default file; ProvideDosFont then puts the
// named file into the target directory by copying or generating it. The indexes hold positions in
// the lists, so a change to FontMap or FamilyMap needs RebuildIndexes before the next lookup. The
// sets of warned, provided and missing fonts last until ResetFontState, which has to run between
// conversions.
std::vector<FontMapEntry> FontMap;
int gFontMapCount = 0;
std::vector<FamilyMapEntry> FamilyMap;
int gFamilyMapCount = 0;
std::vector<std::string> gWarnedFonts;

const char* const kDefaultFontFile = "BIRC16N.FPK";
const char* const kFontTableName = "fntdnf.txt";

namespace {

// The families the generator knows, by the prefix of their files.
struct GeneratorFamily {
    const char* prefix;
    const char* family;
};
constexpr GeneratorFamily kGeneratorFamilies[] = {{"ALDE", "Alder"}, {"BIRC", "Birch"}, {"CEDA", "Cedarly"}};

// The lookups of the two maps (upper-case face names; the last entry of a key wins).
std::unordered_map<std::string, std::size_t> gFontIndex;
std::unordered_map<std::string, std::size_t> gFamilyIndex;
// Font files already made present, and those reported missing, in the file being converted.
std::set<std::string> gProvidedFonts;
std::set<std::string> gMissingFonts;

// The \x1f between the parts keeps the name apart from the numbers: without it, face "A1" at size
// 2 and face "A" at size 12 would share a key.
std::string FontKey(const std::string& upperName, int size, int style) {
    return upperName + '\x1f' + std::to_string(size) + '\x1f' + std::to_string(style);
}

int StyleNumber(const std::string& letters) {
    const std::string s = UpperCase(letters);
    if (s == "B") return 1;
    if (s == "I") return 2;
    if (s == "BI") return 3;
    return 0;
}

// The inverse of StyleNumber, with "N" for 0; a style outside 0 to 3 adds no letters to the file
// name.
const char* StyleLetters(int style) {
    static const char* const letters[] = {"N", "B", "I", "BI"};
    return style >= 0 && style <= 3 ? letters[style] : "";
}

// A name that can stand as a DOS file name of its own: letters, digits, "_" and "-", at most maxLength.
bool PlainFileName(const std::string& name, std::size_t maxLength) {
    // Accepted names are later joined to directory paths and ".FPK", so dots, colons and
    // backslashes must not get through.
    if (name.empty() || name.size() > maxLength) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

// Reads blanks, one sign and digits, and ignores what follows; text without a leading number gives
// 0.
long LeadingInteger(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    long sign = 1;
    if (text[i] == '+' || text[i] == '-') sign = text[i++] == '-' ? -1 : 1;
    long value = 0;
    // The bound stops the reading after a sixth significant digit, so "1234567" gives 123456 and
    // the value cannot overflow the int it is cast to.
    for (; i < text.size() && value < 100000 && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10 + (text[i] - '0');
    return sign * value;
}

void RebuildIndexes() {
    gFontIndex.clear();
    gFamilyIndex.clear();
    for (std::size_t i = 0; i < FontMap.size(); ++i)
        gFontIndex[FontKey(UpperCase(FontMap[i].windowsName), FontMap[i].size, FontMap[i].style)] = i;
    for (std::size_t i = 0; i < FamilyMap.size(); ++i) gFamilyIndex[UpperCase(FamilyMap[i].windowsName)] = i;
}

void Warn(const std::string& text) {
    forms::MsgBox(text, forms::MB_ICONEXCLAMATION, "Downfold Conversion");
    RunPendingMessages();
}

}  // namespace

// n counts from 1. When the line has fewer fields than n, the loop stops at the last one and that
// field is returned, so callers that need an exact count must check the commas first, as
// ParseFontTable does.
std::string CommaField(const std::string& line, int n) {
    std::size_t start = 0;
    for (int part = 1; part < n; ++part) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    const std::size_t end = line.find(',', start);
    return TrimBlanks(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

// Rounds halves to the even neighbour whatever rounding mode is set, and restores that mode
// afterwards: 9.5 gives 10, but 12.5 gives 12. The font file names depend on this, so ordinary
// rounding up would ask for other files.
long RoundToWhole(double x) {
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    std::fesetround(mode);
    return static_cast<long>(r);
}

// Replaces both maps. Exact entries have four fields and family entries two; a line with another
// number of commas, or with an unusable DOS name, is dropped without a message.
void ParseFontTable(const std::string& text) {
    FontMap.clear();
    FamilyMap.clear();
    std::size_t pos = 0;
    int lineNumber = 0;
    bool families = false, separatorFollower = false;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first three lines are a heading and are skipped unread, so a separator among them
        // would not be recognised.
        if (++lineNumber <= 3) continue;
        if (!families && TrimBlanks(line) == ";Family Matches") {
            families = true;
            separatorFollower = true;
            continue;
        }
        if (separatorFollower) {  // the line after the separator
            separatorFollower = false;
            continue;
        }
        const auto commas = std::count(line.begin(), line.end(), ',');
        if (!families && commas == 3) {
            // The fields are face, size, style letters and DOS name, while the struct starts with
            // the DOS name: "Birch,18,N,BIRC16N" becomes {"BIRC16N", "Birch", 18, 0}.
            FontMapEntry e{CommaField(line, 4), CommaField(line, 1),
                           static_cast<int>(LeadingInteger(CommaField(line, 2))), StyleNumber(CommaField(line, 3))};
            if (PlainFileName(e.dosName, 8)) FontMap.push_back(std::move(e));
        } else if (families && commas == 1) {
            FamilyMapEntry e{CommaField(line, 2), CommaField(line, 1)};
            if (PlainFileName(e.prefix, 4)) FamilyMap.push_back(std::move(e));
        }
    }
    gFontMapCount = static_cast<int>(FontMap.size());
    gFamilyMapCount = static_cast<int>(FamilyMap.size());
    RebuildIndexes();
}

// When the file cannot be read, the maps keep what they held before.
bool LoadFontTable() {
    const std::optional<std::string> text = dosfs::readFile(gProgramDir + "\\" + kFontTableName);
    if (!text) {
        forms::MsgBox("ERROR:  Font Conversion Table Not Found.", forms::MB_ICONEXCLAMATION, "Downfold Conversion");
        return false;
    }
    ParseFontTable(*text);
    return true;
}

// fellBack may be null; it is set to true only when the default file is returned, also on later
// calls for which no warning appears.
std::string MapWindowsFont(const FontRequest& request, bool* fellBack) {
    if (fellBack) *fellBack = false;
    const std::string face = UpperCase(TrimBlanks(request.face));
    if (auto it = gFontIndex.find(FontKey(face, request.size, request.style)); it != gFontIndex.end())
        return FontMap[it->second].dosName + ".FPK";
    // Three quarters of the size plus 2 forms the number in the name: Birch at 18 normal gives
    // 15.5, rounded to 16, so BIRC16N. A four-letter prefix in bold italic fits up to two digits;
    // size 130 gives 100 and so nine characters, and falls through to the default.
    if (auto it = gFamilyIndex.find(face); it != gFamilyIndex.end()) {
        const std::string base = FamilyMap[it->second].prefix + std::to_string(RoundToWhole(0.75 * request.size + 2)) +
                                 StyleLetters(request.style);
        // A size whose name would not be a DOS file name of 8 characters counts as no entry.
        if (base.size() <= 8) return base + ".FPK";
    }
    // The warning comes once for each face, not for each size or style of it.
    if (std::find(gWarnedFonts.begin(), gWarnedFonts.end(), face) == gWarnedFonts.end()) {
        gWarnedFonts.push_back(face);
        Warn("Windows Font \"" + face +
             "\" has no Entry in the Font Conversion Table, or the Entry is Invalid.  Font is Being Converted As "
             "\"BIRC16N\" ");
    }
    if (fellBack) *fellBack = true;
    return kDefaultFontFile;
}

void ProvideDosFont(const FontRequest& request, const std::string& fontFile) {
    // The name is recorded before the work starts, so a font that fails is not tried again for
    // every later use in the same conversion.
    if (!gProvidedFonts.insert(UpperCase(fontFile)).second) return;
    const std::string target = TargetDirectory + "\\" + fontFile;
    if (dosfs::FileExists(target)) return;
    if (dosfs::FileExists(SourceDirectory + "\\" + fontFile)) {
        dosfs::copyFile(SourceDirectory + "\\" + fontFile, target);
    } else if (dosfs::FileExists(gProgramDir + "\\" + fontFile)) {
        dosfs::copyFile(gProgramDir + "\\" + fontFile, target);
    } else {
        // The generator is chosen by the first four letters of the file name, which may come from
        // either map. It receives the Windows size, not the number in the name: ALDE20N made for a
        // 24 point request is generated with 24.
        const std::string prefix = UpperCase(fontFile.substr(0, 4));
        for (const GeneratorFamily& g : kGeneratorFamilies) {
            if (prefix != g.prefix) continue;
            // The default stands for the family's 18 points, whatever font fell back to it.
            const bool isDefault = UpperCase(fontFile) == kDefaultFontFile;
            const int points = isDefault ? 18 : request.size;
            const int style = isDefault ? 0 : request.style;
            RunOutsideProgram("glyphgen",
                              {g.family, std::to_string(points), std::to_string(style), dosfs::hostPath(target)});
        }
    }
    // Looking for the file itself covers a failed copy, a failed generator run and an unknown
    // prefix alike.
    if (!dosfs::FileExists(target) && gMissingFonts.insert(UpperCase(fontFile)).second)
        Warn("DOS Font File \"" + UpperCase(fontFile) + "\" Could Not Be Found or Generated");
}

// Without this, a font provided for one target directory would be taken as present in the next.
// The maps loaded from the table are kept.
void ResetFontState() {
    gWarnedFonts.clear();
    gProvidedFonts.clear();
    gMissingFonts.clear();
}
