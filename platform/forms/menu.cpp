// Menu heads and item arrays on QMenu and QAction; an item's index is its position.
#include "platform/forms/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace forms {

MenuItem::MenuItem(Menu& owner, int index, QAction* action) : owner_(owner), index_(index), action_(action) {}

std::string MenuItem::caption() const { return isSeparator() ? "-" : action_->text().toStdString(); }

void MenuItem::setCaption(const std::string& c) {
    if (c == "-") {
        // The action's text is left alone here; caption() answers "-" for as long as the separator
        // flag is set.
        action_->setSeparator(true);
        return;
    }
    action_->setSeparator(false);
    action_->setText(QString::fromStdString(c));
}

bool MenuItem::enabled() const { return action_->isEnabled(); }
void MenuItem::setEnabled(bool on) { action_->setEnabled(on); }
bool MenuItem::checked() const { return action_->isChecked(); }

void MenuItem::setChecked(bool on) {
    // QAction ignores setChecked(true) unless it is checkable, so this must come first. An item
    // becomes checkable with its first check mark and stays so; clearing one that never had a mark
    // changes nothing.
    action_->setCheckable(on || action_->isCheckable());
    action_->setChecked(on);
}

bool MenuItem::visible() const { return action_->isVisible(); }
void MenuItem::setVisible(bool on) { action_->setVisible(on); }
bool MenuItem::isSeparator() const { return action_->isSeparator(); }

void MenuItem::click() {
    // The handler is called directly, without triggering the QAction. Items with a submenu have no
    // click of their own.
    if (!action_->isEnabled() || isSeparator() || submenu_) return;
    if (owner_.onClick) owner_.onClick(index_);
}

Menu::Menu(std::string name, const std::string& caption)
    : name_(std::move(name)), menu_(std::make_unique<QMenu>(QString::fromStdString(caption))) {
    // The name argument has been moved from by now, so the member is read.
    menu_->setObjectName(QString::fromStdString(name_));
    QObject::connect(menu_.get(), &QMenu::aboutToShow, [this] {
        if (onOpen) onOpen();
    });
}

// Defined here, where QMenu is a complete type, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
Menu::~Menu() = default;

std::string Menu::caption() const { return menu_->title().toStdString(); }
bool Menu::enabled() const { return menu_->menuAction()->isEnabled(); }
void Menu::setEnabled(bool on) { menu_->menuAction()->setEnabled(on); }

int Menu::addItem(const std::string& caption) {
    const int index = count();
    QAction* a = caption == "-" ? menu_->addSeparator() : menu_->addAction(QString::fromStdString(caption));
    a->setObjectName(QString::fromStdString(name_ + "(" + std::to_string(index) + ")"));
    // Items are only ever appended, so the index captured below stays right for the life of the
    // menu.
    items_.push_back(std::make_unique<MenuItem>(*this, index, a));
    // Check marks are set by the program, not toggled by the click itself.
    QObject::connect(a, &QAction::triggered, [this, index](bool) {
        MenuItem& it = *items_[index];
        // Qt has already flipped a checkable action when triggered arrives, so flipping it again
        // restores the mark: a checked item is unchecked by Qt, checked again here, and the
        // handler sees it checked.
        if (it.action_->isCheckable()) it.action_->setChecked(!it.action_->isChecked());
        if (onClick) onClick(index);
    });
    return index;
}

int Menu::addSubmenu(Menu& sub) {
    const int index = count();
    // This is the submenu's own menuAction, so enabling or disabling the item does the same to the
    // submenu's head. The QMenu stays owned by sub, which must outlive its use here; its choices
    // go to its own onClick.
    QAction* a = menu_->addMenu(sub.qmenu());
    items_.push_back(std::make_unique<MenuItem>(*this, index, a));
    items_.back()->submenu_ = &sub;
    return index;
}

void Menu::open() {
    if (onOpen) onOpen();
}

// The bar shows the menu but does not own it; this object still deletes it.
void Menu::attachTo(QMenuBar* bar) { bar->addMenu(menu_.get()); }

}  // namespace forms
