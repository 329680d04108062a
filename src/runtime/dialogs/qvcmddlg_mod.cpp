/*
 * Thin entry points over CMDDLGS for the file, colour, font, printer and copy dialogs, plus a
 * folder browser built here on QFileDialog. The file and new-file calls hold a CurrentFolderKeeper
 * for their whole run, so whatever folder the dialog leaves current is set back when the call
 * returns. The folder browser sends its opening and its check of a typed name through
 * BrowseCallback: message 1 at construction and 3 on accept.
 */
#include "runtime/dialogs/qvcmddlg_mod.h"

#include "platform/shell/file_dialogs.h"
#include "runtime/dialogs/cmddlgs.h"
#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/modal.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace QVCMDDLG_MOD {

namespace {

// The dialogs must not leave the program in another folder than it was.
class CurrentFolderKeeper
{
public:
    CurrentFolderKeeper()
        : m_folder(QDir::currentPath())
    { }
    // The folder is restored in the destructor, so it comes back on every return path of the call
    // that owns the keeper.
    ~CurrentFolderKeeper() { QDir::setCurrent(m_folder); }

private:
    QString m_folder;
};

class FolderBrowser : public QFileDialog
{
public:
    FolderBrowser(const QString &title, const QString &initialFolder)
        : QFileDialog(QApplication::activeWindow(), title)
        , m_initial(initialFolder)
    {
        file_dialogs::useProgramLook(*this);
        setOption(QFileDialog::ShowDirsOnly);
        setFileMode(QFileDialog::Directory);
        setAcceptMode(QFileDialog::AcceptOpen);
        // Message 1 picks the start folder before the dialog is ever shown.
        BrowseCallback(this, 1, m_initial);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        // An empty choice or a name that is no folder asks BrowseCallback with message 3; an
        // answer of 1 beeps and keeps the dialog open instead of accepting.
        if (chosen.isEmpty() || !QFileInfo(chosen.constFirst()).isDir()) {
            if (BrowseCallback(this, 3, m_initial) == 1) {
                messages::beep();
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    QString m_initial;
};

} // namespace

int SelectFile(QString &selectedName, const QString &initialFolder, const QString &extension,
    const QString &title, const QString &buttonCaption, int buttonType, int &rc)
{
    CurrentFolderKeeper keep;
    return CMDDLGS::QvSelFile(
        selectedName, initialFolder, extension, title, buttonCaption, buttonType, rc);
}

int SelectFileDefault(QString &selectedName, const QString &initialFolder, const QString &extension,
    const QString &title, const QString &buttonCaption, int &rc)
{
    return SelectFile(selectedName, initialFolder, extension, title, buttonCaption, 0, rc);
}

int NewFile(QString &selectedName, const QString &initialFolder, const QString &proposedName,
    const QString &extension, const QString &title, int &rc)
{
    CurrentFolderKeeper keep;
    return CMDDLGS::QvNewFile(selectedName, initialFolder, proposedName, extension, title, rc);
}

int SelectColor(qint32 &selectedColor, qint32 initialColor, int &rc)
{
    return CMDDLGS::QvSelColor(selectedColor, initialColor, rc);
}

int SelectFont(QString &fontName, float &size, QString &style, int &rc)
{
    return CMDDLGS::QvSelFont(fontName, size, style, rc);
}

int SelectPrinter(QString &printerName, int &rc)
{
    return CMDDLGS::QvSelPrn(printerName, rc);
}

int CopyFile(const QString &source, const QString &target, int &rc)
{
    return CMDDLGS::QvCopyFile(source, target, rc);
}

int BrowseFolder(QString &path, const QString &initialFolder, const QString &title, int *rc)
{
    FolderBrowser browser(title, initialFolder);
    int result = 0;
    // Cleared first so a cancelled browse leaves an empty path together with result 0.
    path.clear();
    if (modal::exec(browser) == QDialog::Accepted && !browser.selectedFiles().isEmpty()) {
        path = QDir::toNativeSeparators(browser.selectedFiles().constFirst());
        result = 1;
    }
    // rc is optional; the same result is returned either way.
    if (rc)
        *rc = result;
    return result;
}

int BrowseCallback(QFileDialog *browser, int message, const QString &initialFolder)
{
    switch (message) {
    case 1: {
        // An empty or nonexistent initial folder falls back to the current folder.
        const QString folder = !initialFolder.isEmpty() && QDir(initialFolder).exists()
            ? initialFolder
            : QDir::currentPath();
        if (browser)
            browser->setDirectory(folder);
        return 0;
    }
    case 3:
        return 1;
    default:
        return 0;
    }
}

qint32 PassAddress(qint32 value)
{
    return value;
}

} // namespace QVCMDDLG_MOD
