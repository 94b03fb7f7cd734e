#include "platform/toolkit/menu.h"

#include "common/errors.h"
#include "platform/toolkit/application.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace tarvo {
namespace {

// A separator's "-" is not shown: some styles draw a separator's text beside its line.
void SetActionCaption(QAction *a, const std::string &caption) {
    const bool separator = caption == "-";
    a->setText(separator ? QString() : QString::fromStdString(caption));
    a->setSeparator(separator);
}

QAction *NewAction(QMenu *menu, const std::string &caption) {
    auto *a = new QAction(menu);
    SetActionCaption(a, caption);
    return a;
}

// "menu item Open" for a fault report: the caption as shown, without its mnemonic marks and key
// hint.
std::string HandlerName(const QAction *a) {
    const std::string caption = a->text().section('\t', 0, 0).toStdString();
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && ++i == caption.size())
            break;
        shown += caption[i];
    }
    return "menu item " + shown;
}

} // namespace

std::string EscapeMnemonic(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

// MenuItem ---------------------------------------------------------------------------------

MenuItem::MenuItem(QAction *action, int index) : action_(action), index_(index) {
    checked_ = action->isChecked();
    QObject::connect(action, &QAction::triggered, action, [this] {
        if (action_->isChecked() != checked_)
            action_->setChecked(checked_);
    });
}

std::string MenuItem::Caption() const {
    return action_->isSeparator() ? "-" : action_->text().toStdString();
}

void MenuItem::SetCaption(const std::string &caption) {
    SetActionCaption(action_, caption);
}

bool MenuItem::Checked() const {
    return action_->isChecked();
}

void MenuItem::SetChecked(bool checked) {
    checked_ = checked;
    if (checked && !action_->isCheckable())
        action_->setCheckable(true);
    if (action_->isChecked() != checked)
        action_->setChecked(checked);
    // An unchecked item shows no empty box, as one never checked does.
    if (!checked)
        action_->setCheckable(false);
}

bool MenuItem::Enabled() const {
    return action_->isEnabled();
}
void MenuItem::SetEnabled(bool enabled) {
    action_->setEnabled(enabled);
}
bool MenuItem::Visible() const {
    return action_->isVisible();
}
void MenuItem::SetVisible(bool visible) {
    action_->setVisible(visible);
}

// MenuArray --------------------------------------------------------------------------------

MenuItem &MenuArray::Load(int index, const std::string &caption) {
    if (Exists(index))
        throw InvalidArgumentError("Object already loaded");
    QAction *a = NewAction(menu_, caption);
    auto next = items_.upper_bound(index);
    menu_->insertAction(next == items_.end() ? end_ : next->second->Action(), a);
    auto item = std::make_unique<MenuItem>(a, index);
    QObject::connect(a, &QAction::triggered, a, [this, a, index] {
        if (Click)
            RunHandler(HandlerName(a), [&] { Click(index); });
    });
    return *(items_[index] = std::move(item));
}

void MenuArray::Unload(int index) {
    auto it = items_.find(index);
    if (it == items_.end())
        throw ItemNotFoundError("Control array element does not exist");
    delete it->second->Action();
    items_.erase(it);
}

MenuItem &MenuArray::operator[](int index) const {
    auto it = items_.find(index);
    if (it == items_.end())
        throw ItemNotFoundError("Control array element does not exist");
    return *it->second;
}

std::vector<int> MenuArray::Indices() const {
    std::vector<int> v;
    for (const auto &[i, item] : items_)
        v.push_back(i);
    return v;
}

// Menu -------------------------------------------------------------------------------------

Menu::Menu(const std::string &caption, QWidget *parent)
    : menu_(new QMenu(QString::fromStdString(caption), parent)) {
    entry_ = std::make_unique<MenuItem>(menu_->menuAction(), 0);
}

Menu::~Menu() {
    arrays_.clear();
    items_.clear();
    submenus_.clear();
    if (menu_ && !menu_->parent())
        delete menu_.data();
}

void Menu::SetEntry(QAction *action) {
    entry_ = std::make_unique<MenuItem>(action, 0);
}

MenuItem &Menu::AddItem(const std::string &caption, std::function<void()> click) {
    QAction *a = NewAction(menu_, caption);
    menu_->addAction(a);
    items_.push_back(std::make_unique<MenuItem>(a, 0));
    if (click)
        QObject::connect(a, &QAction::triggered, a,
                         [a, click = std::move(click)] { RunHandler(HandlerName(a), click); });
    return *items_.back();
}

MenuArray &Menu::AddArray(std::function<void(int)> click) {
    auto *end = new QAction(menu_);
    end->setVisible(false);
    menu_->addAction(end);
    arrays_.push_back(std::unique_ptr<MenuArray>(new MenuArray(menu_, end)));
    arrays_.back()->Click = std::move(click);
    return *arrays_.back();
}

Menu &Menu::AddSubmenu(const std::string &caption) {
    submenus_.push_back(std::make_unique<Menu>(caption, menu_));
    Menu &sub = *submenus_.back();
    menu_->addMenu(sub.menu_);
    return sub;
}

// Popups -----------------------------------------------------------------------------------

QAction *PopupMenu(Menu &menu, QPoint screenPoint, bool rightAligned) {
    QMenu *m = menu.QtMenu();
    if (rightAligned)
        screenPoint.rx() -= m->sizeHint().width();
    return m->exec(screenPoint);
}

QAction *PopupMenuBelow(Menu &menu, QWidget &control) {
    return PopupMenu(menu, control.mapToGlobal(QPoint(0, control.height())));
}

} // namespace tarvo
