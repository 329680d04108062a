// QVMenuBar: builds and manages the main window's menu bar from a numbered list of items, each
// known by its action id, and keeps per panel name a saved copy of every item's states so that
// a panel finds its menu as it left it.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

class QVMenuBar : public QObject
{
    Q_OBJECT
public:
    struct Item
    {
        bool created = false;
        QString caption;
        QString id;
        bool enabled = true;
        bool checked = false;
        bool visible = true;
        bool separator = false;
        bool popup = false;
        int level = 0;
        QPointer<QMenu> menu; // popups
        QPointer<QAction> action; // commands, and the popup's own entry
    };

    explicit QVMenuBar(QObject *parent = nullptr);

    // The item array: ItemCount items numbered from 1; items above ItemTotal are a panel's own.
    void setItemCount(int n);
    void SetCount(int n);
    int itemCount() const { return int(m_items.size()) - 1; }
    void setItemTotal(int n);
    int itemTotal() const { return m_itemTotal; }
    void setTargetForm(QMainWindow *form);
    bool hasTarget() const { return m_target != nullptr; }

    QString CurrentForm;
    QPointer<QWidget> EventsForm;
    QPointer<QWidget> UserForm;

    // Starts building the menu named name for a panel with n own actions after total items:
    // when that menu is built already only the previous panel's actions go and false comes back;
    // otherwise the old menu is cleared, currentName takes the name and true comes back.
    bool startBuild(QString &currentName, const QString &name, QMainWindow *form, int n, int total);

    void AddMnu(int level, int index, const QString &caption, const QString &id, bool isPopUp,
        bool isVisible, bool isEnabled, bool isChecked, bool isSep,
        const QString &shortcutText = QString());
    void ClearMenu(bool redraw);
    void ClearOptions();
    void DelMnu(int index);
    void Refresh();

    int GetLevel(const QString &id) const;
    QString QVMnuId(int index) const;
    void SetCaption(const QString &id, const QString &caption);
    void Check(const QString &id, bool status);
    void Enable(const QString &id, bool status);
    void showPopup(const QString &id, const QPoint &globalPos);

    void SaveStatus(const QString &name);
    void LoadStatus(const QString &name);

    const Item *item(int index) const;
    const Item *itemById(const QString &id) const;

signals:
    // A command was chosen: the main window routes it.
    void actionTriggered(const QString &id);

private:
    // The caption with an access letter that no other entry at that level has, when it has none.
    QString withAccessLetter(const QString &caption, int level) const;

    QVector<Item> m_items; // index 0 unused
    int m_itemTotal = 0;
    QPointer<QMainWindow> m_target;

    struct Saved
    {
        QString id, caption;
        bool enabled, checked, visible, separator;
    };
    QHash<QString, QVector<Saved>> m_saved;
};
