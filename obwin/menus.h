// The main window's menu tree (one table of heads and items), the dispatchers that turn an item
// index into its command behind the command guard, SetFileMenus and the Application menu override.
#pragma once

#include <string>
#include <vector>

// Item flags of the menu table.
enum MenuItemFlags : unsigned {
    kMenuOff = 1u << 0,          // disabled in the window's design
    kMenuChecked = 1u << 1,      // check mark on in the window's design
    kFileItem = 1u << 2,         // SetFileMenus sets its Enabled state
    kIfUseIcons = 1u << 3,       // ... only while gUseIcons is not 0
    kIfOverlayBoard = 1u << 4,   // ... only while gOverlayBoard is not 0
    kIfScanner = 1u << 5,        // ... only while gScanner is not 0
    kAppNeedsFile = 1u << 6,     // Application menu opened: enabled exactly while a file is open
    kAppNeedsApp = 1u << 7,      // Application menu opened: enabled exactly while an application is open
};

// One row: a menu head (index -1; parent names the array and item that opens it, or none for the menu
// bar) or an item of an array. The handler runs the item's command; procedure names what it routes to;
// a null handler does nothing (separators, submenu heads, commands not present in this program yet).
struct MenuRow {
    const char* array;      // control array, e.g. "mnuFileItem"
    int index;              // item index; -1 for the head of the array
    const char* caption;    // "-" for a separator
    const char* parent;     // head rows: the array holding the item that opens this one; nullptr: menu bar
    int parentIndex;        // head rows: that item's index
    const char* shortcut;   // no item of this program has one
    int checkGroup;         // items of one group: one check mark among them (0: none)
    unsigned flags;
    int kind;               // object kind created (Objects, HyperButtons, Extensions), else 0
    const char* procedure;  // the command the item runs
    void (*handler)();
};

const std::vector<MenuRow>& MenuTable();
// The row of an item, or nullptr.
const MenuRow* FindMenuRow(const std::string& array, int index);

// The dispatchers: command guard, then the item's command.
void FileMenuCommand(int index);
void EditMenuCommand(int index);
void ScreenMenuCommand(int index);
void ObjectsMenuCommand(int index);
void HyperButtonsMenuCommand(int index);
void ExtensionsMenuCommand(int index);
void ImageMenuCommand(int index);
void ViewMenuCommand(int index);
void ApplicationMenuCommand(int index);
void HelpMenuCommand(int index);
// Dispatches an item of any array by name.
void MenuCommand(const std::string& array, int index);

// The command guard: stops tmrLink; false (after a beep) while the canvas shows a pointer other than
// the default one.
bool MenuCommandAllowed();

// Enables or disables the items that need an open file.
void SetFileMenus(bool enabled);
// The Application menu's own click: New and Preview follow gFileOpen; Close, Delete, Setup and Master
// follow gAppOpen; Open stays enabled.
void ApplicationMenuOpen();
