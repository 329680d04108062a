/*
 * Implements the message service with QMessageBox and routes the free functions through whichever
 * service is installed, by default that Qt one. show maps the Message's icon and button set onto
 * the box and sets its default button. It then widens the box for its title and maps the pressed
 * button back to an Answer.
 */
#include "runtime/dialogs/messages.h"

#include "runtime/dialogs/modal.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace messages {

namespace {

QMessageBox::StandardButton toButton(Answer a)
{
    switch (a) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    }
    // Reached only for a value outside the enum.
    return QMessageBox::Ok;
}

Answer fromButton(int b)
{
    switch (b) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    default:
        // Ok and any code not listed come back as Ok.
        return Answer::Ok;
    }
}

// A message box is a dialog with a close button only, and wide enough for its title: it sizes
// itself to its layout, so a spacer as wide as the title keeps the title whole.
void fitTitle(QMessageBox &box)
{
    modal::setDialogFrame(box);
    // When the layout is not a grid, no spacer is added and only the minimum width from
    // setDialogFrame applies.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(modal::titleWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                          QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
}

class QtMessageService : public MessageService
{
public:
    Answer show(const Message &m) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setText(m.text);
        box.setWindowTitle(m.title.isEmpty() ? defaultTitle() : m.title);
        switch (m.icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::None:
            break;
        }
        QMessageBox::StandardButtons buttons;
        switch (m.buttons) {
        case Buttons::Ok:
            buttons = QMessageBox::Ok;
            break;
        case Buttons::OkCancel:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case Buttons::YesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            break;
        case Buttons::YesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        case Buttons::RetryCancel:
            buttons = QMessageBox::Retry | QMessageBox::Cancel;
            break;
        case Buttons::AbortRetryIgnore:
            buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
            break;
        }
        box.setStandardButtons(buttons);
        // The default is set only when it is one of the shown buttons: YesNo with the default Ok
        // gets no default button.
        if (buttons.testFlag(toButton(m.defaultAnswer)))
            box.setDefaultButton(toButton(m.defaultAnswer));
        fitTitle(box);
        // modal::exec returns the code of the pressed standard button, and fromButton turns that
        // code back into an Answer.
        return fromButton(modal::exec(box));
    }
    void beep() override { QApplication::beep(); }
};

QtMessageService g_qtService;
// Starts at the static Qt service, so service() works before anything is installed.
MessageService *g_service = &g_qtService;
QString g_title = QStringLiteral("KOLVA");

} // namespace

MessageService &service()
{
    return *g_service;
}

void install(MessageService *s)
{
    g_service = s ? s : &g_qtService;
}

QString defaultTitle()
{
    return g_title;
}

void setDefaultTitle(const QString &title)
{
    g_title = title;
}

Answer show(
    const QString &text, const QString &title, Buttons buttons, Icon icon, Answer defaultAnswer)
{
    // Every free function, including info, warning, error and askYesNo, reaches the installed
    // service through here.
    return service().show(Message { text, title, buttons, icon, defaultAnswer });
}

void beep()
{
    service().beep();
}

} // namespace messages
