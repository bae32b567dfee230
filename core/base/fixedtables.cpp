// The fixed tables of the core's globals that start-up fills: the button kinds in menu order, the
// colour names of the background chooser and the toolbox buttons' menu items.
#include "core/base/globals.h"

namespace {

// Button kinds in menu order: HyperButtons 1..11, Extensions 12..23 (23 the Place Window).
constexpr int kButtonKindCodes[kButtonKindCount] = {15, 51, 60, 75, 55, 85, 90, 20, 48, 45, 70, 120,
                                                    100, 150, 115, 155, 185, 190, 170, 53, 54, 200, 3};

struct ColorNameRow {
    const char* name;
    gdi::ColorRef value;
};
constexpr ColorNameRow kColorNameRows[kColorNameCount] = {
    {"CYAN", 0xFFFF00},  {"BLUE", 0xFF0000},   {"DK BLUE", 0x800000}, {"GREY", 0xC0C0C0},
    {"DK GREY", 0x808080}, {"TEAL", 0x808000}, {"GREEN", 0x00FF00},   {"DK GREEN", 0x008000},
    {"RED", 0x0000FF},   {"DK RED", 0x000080}, {"PURPLE", 0x800080},  {"BROWN", 0x008080},
    {"MAGENTA", 0xFF00FF}, {"YELLOW", 0x00FFFF}, {"WHITE", 0xFFFFFF}, {"BLACK", 0x000000},
};

// Toolbox button -> menu item: 0..9 Edit, 13..21 Objects, 25..35 HyperButtons; the panel switches none.
struct ToolMenuRow {
    int button, item;
};
constexpr ToolMenuRow kToolMenuRows[] = {
    {0, 2},   {1, 3},   {2, 4},   {3, 5},   {4, 6},   {5, 7},   {6, 8},   {7, 14},  {8, 11},  {9, 9},
    {13, 0},  {14, 1},  {15, 2},  {16, 4},  {17, 5},  {18, 7},  {19, 8},  {20, 9},  {21, 10},
    {25, 0},  {26, 2},  {27, 3},  {28, 4},  {29, 5},  {30, 7},  {31, 8},  {32, 9},  {33, 11}, {34, 12}, {35, 13},
};

}  // namespace

void InitButtonKinds() {
    gButtonKinds[0] = 0;
    for (int i = 0; i < kButtonKindCount; ++i) gButtonKinds[i + 1] = kButtonKindCodes[i];
}

void InitColorNames() {
    gColorNames[0] = ColorName{};
    for (int i = 0; i < kColorNameCount; ++i) gColorNames[i + 1] = ColorName{kColorNameRows[i].name, kColorNameRows[i].value};
}

void InitToolMenuMap() {
    gToolMenuMap.fill(-1);
    for (const ToolMenuRow& r : kToolMenuRows) gToolMenuMap[r.button] = r.item;
}
