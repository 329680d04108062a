// UKOLVA: the main panel, opened at start and whose closing ends the program. It shows the
// title pictures and the version recorded in SISTEMA, opens the agents and the declarations, and
// carries the application menu (taxpayers, nomenclator, tables, localities, backup and restore,
// about, manual). Its start brings the database schema up to date.
#pragma once

#include "frame/workpanel.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"

class PictureBox;
class QLabel;
class QLineEdit;
class QPushButton;

class UKOLVA : public WorkPanel
{
    Q_OBJECT
public:
    UKOLVA();

    // Opens the panel (modeless): it returns once the panel is shown and started.
    static int QVObjDsp() { return Panel::openInstance<UKOLVA>({}, {}); }

    Currency version() const { return m_version; }
    Date lastUpdate() const { return m_lastUpdate; }

    // The user events.
    void agents();
    void declarations();
    void exitPanel();

protected:
    void initAll() override;
    void onStart() override;
    bool displayAfterStart() const override { return false; }

private:
    void openMenuEntry(const QString &id, const QString &panel);
    void runBackup(int mode);
    void openManual();

    PictureBox *m_title;
    PictureBox *m_logoLeft;
    PictureBox *m_logoRight;
    QLineEdit *m_versionField;
    QPushButton *m_agents;
    QPushButton *m_declarations;
    QPushButton *m_exit;

    Currency m_version;
    Date m_lastUpdate = EmptyDate;
};
