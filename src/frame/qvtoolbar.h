// QVToolBar: fills the main window's toolbar with buttons whose key is their action id and whose
// pictures come from the image folder; a button whose picture cannot be loaded is not created.
#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>

class QAction;
#include <QToolBar>

class QVToolBar : public QObject
{
    Q_OBJECT
public:
    explicit QVToolBar(QObject *parent = nullptr);

    // Starts building the toolbar named name: false when it is built already; otherwise the old
    // buttons go, currentName takes the name, the grips are added and true comes back.
    bool startBuild(QString &currentName, const QString &name, QToolBar *bar, int itemCount);
    // Takes the toolbar and removes all its buttons.
    void setTBar(QToolBar *bar);
    QToolBar *tBar() const { return m_bar; }
    // Announces the number of buttons and adds the three grip placeholders.
    void setItemCount(int n);
    void AddBtn(int number, const QString &id, const QString &tip, const QString &bitmap,
        bool isSep, bool bitmapsLoaded);
    void Enabled(const QString &id, bool state);
    void SetToolTip(const QString &id, const QString &tip);
    void ClearToolBar();
    void Refresh() { }
    void ChangeToolbar();

    QAction *button(const QString &id) const;
    QStringList buttonIds() const;

signals:
    void actionTriggered(const QString &id);

private:
    QPointer<QToolBar> m_bar;
    int m_itemCount = 0;
    QHash<QString, QIcon> m_images; // the image list, by file name
};
