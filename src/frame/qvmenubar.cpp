/*
 * Keeps a record array numbered from 1 that mirrors the QMenus and QActions it creates on the
 * target window's menu bar, and finds entries either by number or by action id, the id through a
 * linear search. A build begins with startBuild: for the menu already shown it only trims the
 * previous panel's items, and otherwise it clears everything and sizes the array anew. AddMnu then
 * creates each entry under the popup whose item number is its level, so a parent popup has to be
 * added before its children. Chosen commands emit actionTriggered with their id, and SaveStatus
 * and LoadStatus copy each item's caption and states into a snapshot for each name and back.
 */
#include "frame/qvmenubar.h"

#include "runtime/dialogs/messages.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// The access letter of a caption ("Cor&tar": t), lower case; a null character when it has none.
QChar accessLetter(const QString &caption)
{
    // The loop stops one short of the end, so a trailing "&" with nothing after it counts as no
    // access letter.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toLower();
        // Skips the second "&", so in "A&&&B" the pair is passed over and the letter found is b.
        ++i; // "&&" is a plain ampersand
    }
    return QChar();
}

} // namespace

// Example: siblings "&Archivo" and "&Copiar" take a and c, so "Cortar" skips its C and becomes
// "C&ortar".
QString QVMenuBar::withAccessLetter(const QString &caption, int level) const
{
    if (!accessLetter(caption).isNull())
        return caption;
    // Only created, non-separator entries under the same parent count, so letters may repeat
    // between different menus.
    QList<QChar> taken;
    for (int k = 1; k <= itemCount(); ++k)
        if (m_items[k].created && m_items[k].level == level && !m_items[k].separator)
            taken << accessLetter(m_items[k].caption);
    // The first letter of the caption that no other entry of the menu has.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        // Text after a tab is shortcut text and never receives the letter.
        if (c == QLatin1Char('\t'))
            break;
        if (c.isLetter() && !taken.contains(c.toLower()))
            return caption.left(i) + QLatin1Char('&') + caption.mid(i);
    }
    // Returned unchanged when every letter is already taken or the caption has no letter.
    return caption;
}

QVMenuBar::QVMenuBar(QObject *parent)
    : QObject(parent)
{
    // Slot 0 is a placeholder, so a fresh bar has itemCount 0.
    m_items.resize(1);
}

void QVMenuBar::setItemCount(int n)
{
    // Existing entries leave the screen before their records are thrown away.
    if (itemCount() > 0)
        ClearMenu(true);
    m_items = QVector<Item>(std::max(0, n) + 1);
    // Without a target, AddMnu ignores every call until setTargetForm runs, and startBuild calls
    // that after this resize.
    m_target = nullptr;
}

void QVMenuBar::SetCount(int n)
{
    // Items beyond the new count go first, so nothing stays on screen unrecorded.
    for (int k = itemCount(); k > n; --k)
        DelMnu(k);
    m_items.resize(std::max(0, n) + 1);
}

void QVMenuBar::setItemTotal(int n)
{
    // Example from startBuild: total 20 and n 5 make the array 25 items, of which 21 to 25 belong
    // to the panel.
    m_itemTotal = m_itemTotal > itemCount() ? itemCount() : n;
}

void QVMenuBar::setTargetForm(QMainWindow *form)
{
    // A target is kept only while there are items, so setItemCount has to come first.
    m_target = itemCount() > 0 ? form : nullptr;
}

const QVMenuBar::Item *QVMenuBar::item(int index) const
{
    return index >= 1 && index <= itemCount() ? &m_items[index] : nullptr;
}

const QVMenuBar::Item *QVMenuBar::itemById(const QString &id) const
{
    return item(GetLevel(id));
}

bool QVMenuBar::startBuild(
    QString &currentName, const QString &name, QMainWindow *form, int n, int total)
{
    // Same menu: ClearOptions removes the commands numbered above itemTotal, then SetCount
    // resizes. For example, with total 20 and a previous panel at 25, a new panel with 3 actions
    // leaves 23 items.
    if (currentName == name) {
        ClearOptions();
        SetCount(n + total);
        return false;
    }
    // A blank name means no menu was built yet, so there is nothing to clear.
    if (!currentName.trimmed().isEmpty())
        ClearMenu(false);
    currentName = name;
    setItemCount(n + total);
    setItemTotal(total);
    setTargetForm(form);
    return true;
}

void QVMenuBar::AddMnu(int level, int index, const QString &caption, const QString &id,
    bool isPopUp, bool isVisible, bool isEnabled, bool isChecked, bool isSep,
    const QString &shortcutText)
{
    // An index already created keeps its first entry; later calls for it are ignored.
    if (index < 1 || index > itemCount() || !m_target || m_items[index].created)
        return;
    // Every entry can be reached from the keyboard: one without its own letter gets a free one.
    QString text = isSep ? caption : withAccessLetter(caption, level);
    if (!shortcutText.isEmpty())
        text += QLatin1Char('\t') + shortcutText;
    Item it;
    it.caption = text;
    it.id = id;
    it.enabled = isEnabled;
    it.checked = isChecked;
    it.visible = isVisible;
    it.separator = isSep;
    it.level = level;
    QMenuBar *bar = m_target->menuBar();
    if (level == 0 || isPopUp) {
        // The level is the item number of the parent popup; 0 puts a popup directly on the bar.
        QMenu *parentMenu = level == 0 ? nullptr : m_items[level].menu.data();
        // The parent has to be a created popup; otherwise a warning is shown and the slot stays
        // uncreated.
        if (level != 0 && !parentMenu) {
            messages::warning(QStringLiteral("Error al crear una entrada del menú "),
                QStringLiteral("Error del Sistema"));
            return;
        }
        QMenu *menu = new QMenu(text, bar);
        menu->setObjectName(id);
        it.popup = true;
        it.menu = menu;
        it.action = level == 0 ? bar->addMenu(menu) : parentMenu->addMenu(menu);
        it.action->setEnabled(isEnabled);
    } else {
        QMenu *parentMenu = m_items[level].menu.data();
        if (!parentMenu) {
            messages::warning(QStringLiteral("Error al crear una entrada del menú "),
                QStringLiteral("Error del Sistema"));
            return;
        }
        QAction *a = isSep ? parentMenu->addSeparator() : parentMenu->addAction(text);
        a->setObjectName(id);
        a->setEnabled(isEnabled);
        if (isChecked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        const QString actionId = id;
        // The id is captured by value, so the signal carries it even after the record changes.
        connect(a, &QAction::triggered, this, [this, actionId] { emit actionTriggered(actionId); });
        it.action = a;
    }
    it.created = true;
    m_items[index] = it;
}

void QVMenuBar::DelMnu(int index)
{
    if (index < 1 || index > itemCount() || !m_items[index].created)
        return;
    Item &it = m_items[index];
    // Deleting a QMenu also takes the actions it owns; the records' QPointers then become null.
    if (it.popup)
        delete it.menu.data();
    else
        delete it.action.data();
    it = Item();
}

void QVMenuBar::ClearMenu(bool redraw)
{
    if (itemCount() <= 0 || !m_target)
        return;
    // Commands go first, each through its own record, and then the popups, both from the highest
    // number down.
    for (int k = itemCount(); k >= 1; --k)
        if (!m_items[k].popup)
            DelMnu(k);
    for (int k = itemCount(); k >= 1; --k)
        DelMnu(k);
    if (redraw)
        Refresh();
    // Back to an empty array with no target, so AddMnu does nothing until the next startBuild.
    m_items = QVector<Item>(1);
    m_itemTotal = 0;
    m_target = nullptr;
}

void QVMenuBar::ClearOptions()
{
    if (itemCount() <= 0 || !m_target)
        return;
    // Popups above itemTotal stay; only commands are removed.
    for (int k = itemCount(); k > m_itemTotal; --k)
        if (!m_items[k].popup)
            DelMnu(k);
}

void QVMenuBar::Refresh()
{
    if (itemCount() > 0 && m_target)
        m_target->menuBar()->update();
}

// The first match wins, so ids shared by several items (such as separators) resolve to the lowest
// number; 0 means not found.
int QVMenuBar::GetLevel(const QString &id) const
{
    for (int k = 1; k <= itemCount(); ++k)
        if (m_items[k].id == id)
            return k;
    return 0;
}

QString QVMenuBar::QVMnuId(int index) const
{
    const Item *it = item(index);
    return it && it->created ? it->id : QString();
}

void QVMenuBar::SetCaption(const QString &id, const QString &caption)
{
    const int k = GetLevel(id);
    if (k == 0 || !m_items[k].created)
        return;
    Item &it = m_items[k];
    // The caption is stored as given: no access letter is added and no shortcut text is appended.
    it.caption = caption;
    if (it.popup && it.menu)
        it.menu->setTitle(caption);
    else if (it.action && !it.separator)
        it.action->setText(caption);
}

void QVMenuBar::Check(const QString &id, bool status)
{
    const int k = GetLevel(id);
    if (k == 0 || !m_items[k].created)
        return;
    Item &it = m_items[k];
    // For a popup only the record changes.
    if (it.action && !it.popup) {
        it.action->setCheckable(true);
        it.action->setChecked(status);
    }
    it.checked = status;
}

void QVMenuBar::Enable(const QString &id, bool status)
{
    const int k = GetLevel(id);
    if (k == 0 || !m_items[k].created)
        return;
    Item &it = m_items[k];
    if (it.action)
        it.action->setEnabled(status);
    it.enabled = status;
}

void QVMenuBar::showPopup(const QString &id, const QPoint &globalPos)
{
    const Item *it = itemById(id);
    if (it && it->popup && it->menu)
        it->menu->popup(globalPos);
}

void QVMenuBar::SaveStatus(const QString &name)
{
    if (name.isEmpty())
        return;
    // operator[] creates the slot on first use.
    QVector<Saved> &slot = m_saved[name];
    // The slot grows but never shrinks, so entries beyond a shorter menu keep their older values.
    if (slot.size() < itemCount())
        slot.resize(itemCount());
    for (int k = 1; k <= itemCount(); ++k) {
        const Item &it = m_items[k];
        slot[k - 1] = Saved { it.id, it.caption, it.enabled, it.checked, it.visible, it.separator };
    }
}

void QVMenuBar::LoadStatus(const QString &name)
{
    if (name.isEmpty() || !m_saved.contains(name))
        return;
    // While UserForm is maximized, nothing is restored.
    if (UserForm && UserForm->isMaximized())
        return;
    const QVector<Saved> &slot = m_saved[name];
    // Restores only up to the shorter of the menu and the snapshot.
    for (int k = 1; k <= itemCount() && k <= slot.size(); ++k) {
        Item &it = m_items[k];
        const Saved &s = slot[k - 1];
        // Each item whose id differs shows its own message and is skipped.
        if (s.id != it.id) {
            messages::show(QStringLiteral("Barra de menú: los datos guardados no coinciden"));
            continue;
        }
        if (!it.created)
            continue;
        // By item number: several items share an id ("Qv_sep"). A separator takes no text,
        // which some styles would draw beside its line.
        it.caption = s.caption;
        if (it.popup && it.menu)
            it.menu->setTitle(s.caption);
        else if (it.action && !it.separator)
            it.action->setText(s.caption);
        if (!it.popup && it.action && !it.separator) {
            it.action->setCheckable(it.action->isCheckable() || s.checked);
            it.action->setChecked(s.checked);
        }
        it.checked = s.checked;
        if (it.action)
            it.action->setEnabled(s.enabled);
        it.enabled = s.enabled;
        it.visible = s.visible;
        it.separator = s.separator;
    }
}
