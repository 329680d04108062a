/*
 * Routes the choice of a report's output file and printer through a hook when one is set, and
 * otherwise through a modal Qt dialog parented to the active window. Each hook lives in a
 * function-local static, so once set it serves every later call until an empty function is set.
 * suggestedPdfPath builds the starting name that the file dialog shows.
 */
#include "platform/report/output_choice.h"

#include "platform/shell/file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace report {

namespace {

FileChooser &fileChooser()
{
    static FileChooser chooser;
    return chooser;
}

PrinterChooser &printerChooser()
{
    static PrinterChooser chooser;
    return chooser;
}

// Returns an empty string when the dialog is cancelled or nothing is selected, which callers read
// as cancelled. The default suffix adds .pdf when the typed name has none.
QString dialogFile(const QString &suggestedPath)
{
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Guardar informe como"));
    file_dialogs::useProgramLook(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Documento PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggestedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool dialogPrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void setPrinterChooser(PrinterChooser chooser)
{
    printerChooser() = std::move(chooser);
}

QString chooseFile(const QString &suggestedPath)
{
    // The hook wins whenever the std::function is not empty.
    return fileChooser() ? fileChooser()(suggestedPath) : dialogFile(suggestedPath);
}

bool choosePrinter(QPrinter &printer)
{
    return printerChooser() ? printerChooser()(printer) : dialogPrinter(printer);
}

QString suggestedPdfPath(const QString &documentName)
{
    QString name;
    // Control characters, path separators and the wildcard and quoting characters each become an
    // underscore, so " Q1/Q2: sales " turns into "Q1_Q2_ sales".
    for (QChar c : documentName.trimmed()) {
        const bool unsafe = c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c);
        name += unsafe ? QChar(u'_') : c;
    }
    // Leading dots are stripped, so "..x" becomes "x". A name made only of dots ends up empty and
    // falls back to the default name.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("informe");
    return QDir(file_dialogs::documentsFolder()).filePath(name + QStringLiteral(".pdf"));
}

} // namespace report
