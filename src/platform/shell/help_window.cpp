/*
 * Shows help pages in one shared browser window. The first call builds the window, and later calls
 * load the new page into it and bring it forward. Closing the window deletes it, the guarded
 * pointer turns null, and the next call builds another.
 */
#include "platform/shell/help_window.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

namespace shell {

namespace {

QPointer<QTextBrowser> &window()
{
    // QPointer becomes null once the window deletes itself on close.
    static QPointer<QTextBrowser> w;
    return w;
}

QTextBrowser *makeWindow()
{
    auto *w = new QTextBrowser;
    w->setWindowFlag(Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName(QStringLiteral("HelpWindow"));
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, w, &QWidget::close);
    const QRect screen = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1024, 768);
    // 800 wide, or 90% of the screen when that is narrower, and 80% of its height: a 1366 x 768
    // screen gives 800 x 614.
    w->resize(qMin(800, screen.width() * 9 / 10), screen.height() * 8 / 10);
    return w;
}

} // namespace

bool showHelpPage(const QString &path)
{
    // A page that cannot be opened for reading leaves the window as it was.
    if (!QFile(path).open(QIODevice::ReadOnly))
        return false;
    QTextBrowser *w = window();
    if (!w)
        window() = w = makeWindow();
    w->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    const QString title = w->documentTitle().trimmed();
    // The page's own title names the window, or Ayuda when the page has none.
    w->setWindowTitle(title.isEmpty() ? QStringLiteral("Ayuda") : title);
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

QTextBrowser *helpWindow()
{
    return window();
}

} // namespace shell
