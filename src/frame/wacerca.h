// WACERCA: the program's own about panel "Acerca de ...": the product, the tax it serves, the
// version and the date of the last update recorded in SISTEMA, and two support contacts that
// open a new e-mail message. Modal: the panel that opened it waits until it is closed.
#pragma once

#include "frame/workpanel.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"

class PictureBox;
class QLabel;
class QLineEdit;
class QPushButton;

class WACERCA : public WorkPanel
{
    Q_OBJECT
public:
    WACERCA();

    // Opens the panel and returns when it has closed.
    static int QVObjDsp() { return Panel::openInstance<WACERCA>({}, {}); }

    struct Contact
    {
        QString name;
        QString address;
    };
    // The installation's two support contacts.
    static const Contact Contacts[2];

    // Opens a new message to the contact (0 or 1).
    void writeTo(int contact);

protected:
    void initAll() override;
    void onStart() override;

private:
    PictureBox *m_logo;
    PictureBox *m_shield;
    PictureBox *m_picture;
    QLineEdit *m_versionField;
    QLineEdit *m_dateField;
    QPushButton *m_close;

    Currency m_version;
    Date m_lastUpdate = EmptyDate;
};
