// Menus as the forms run time has them: a menu head with its own click (just before it opens)
// and an array of items indexed from 0, separators ("-") included, each with Caption, Enabled
// and Checked; an item may carry a submenu.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace forms {

class Menu;

class MenuItem {
public:
    MenuItem(Menu& owner, int index, QAction* action);
    int index() const { return index_; }
    std::string caption() const;
    void setCaption(const std::string& c);
    bool enabled() const;
    void setEnabled(bool on);
    bool checked() const;
    void setChecked(bool on);
    bool visible() const;
    void setVisible(bool on);
    bool isSeparator() const;
    Menu* submenu() const { return submenu_; }
    QAction* action() const { return action_; }
    // Chooses the item as the user would (does nothing while it is disabled).
    void click();

private:
    friend class Menu;
    Menu& owner_;
    int index_;
    QAction* action_;
    Menu* submenu_ = nullptr;
};

class Menu {
public:
    // A menu head named `name` (the control array's name) with the caption given.
    Menu(std::string name, const std::string& caption);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    const std::string& name() const { return name_; }
    std::string caption() const;
    bool enabled() const;
    void setEnabled(bool on);

    // Appends the next item ("-" a separator); returns its index.
    int addItem(const std::string& caption);
    // Appends an item that opens `sub`; returns its index.
    int addSubmenu(Menu& sub);
    int count() const { return static_cast<int>(items_.size()); }
    MenuItem& item(int index) { return *items_.at(index); }
    const MenuItem& item(int index) const { return *items_.at(index); }
    MenuItem& operator()(int index) { return item(index); }

    // The menu head's own click, run before the menu opens.
    std::function<void()> onOpen;
    // An item was chosen: its index.
    std::function<void(int index)> onClick;
    // Runs the head's click as opening the menu does.
    void open();

    QMenu* qmenu() const { return menu_.get(); }
    void attachTo(QMenuBar* bar);

private:
    friend class MenuItem;
    std::string name_;
    std::unique_ptr<QMenu> menu_;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace forms
