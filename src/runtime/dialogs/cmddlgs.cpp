/*
 * Wraps the program's standard dialogs so each one reports through output arguments and a return
 * code. Every dialog runs through modal::exec, so a test runner can drive it. The open and save
 * dialogs share StartFolder and FileFilters, and the printer dialog edits the single printer that
 * ProgramPrinter keeps for the whole run. Each dialog clears its outputs and sets rc to 0 before
 * it opens, so a cancel leaves them empty. QvCopyFile repeats copyOnce until it succeeds or the
 * user declines to retry.
 */
#include "runtime/dialogs/cmddlgs.h"

#include "platform/shell/file_dialogs.h"
#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/modal.h"
#include "runtime/dialogs/qvcalc_mod.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

namespace CMDDLGS {

namespace {

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// Copies through a temporary file renamed into place, so a failed copy leaves the target whole.
QString copyOnce(const QString &source, const QString &target)
{
    // Returns an empty string on success, otherwise the error text followed by the path that
    // failed; any early return leaves the QSaveFile uncommitted, so its temporary file is dropped.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString() + QStringLiteral(": ") + source;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString() + QStringLiteral(": ") + target;
    char buffer[64 * 1024];
    for (;;) {
        // read gives the byte count, 0 at end of file and a negative value on error; a short write
        // counts as a failure.
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return in.errorString() + QStringLiteral(": ") + source;
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return out.errorString() + QStringLiteral(": ") + target;
    }
    // Only commit puts the temporary file in place of the target.
    if (!out.commit())
        return out.errorString() + QStringLiteral(": ") + target;
    return QString();
}

} // namespace

QPrinter &ProgramPrinter()
{
    // A function-local static, built on the first call and shared by every caller, so settings
    // chosen in the print dialog stay for later printing.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

QString StartFolder(const QString &asked)
{
    if (asked.isEmpty())
        return QDir::currentPath();
    // An asked folder that does not exist falls back to the documents folder, not to the current
    // one.
    return QDir(asked).exists() ? asked : file_dialogs::documentsFolder();
}

QStringList FileFilters(const QString &extension)
{
    const QString ext = orDefault(extension, QStringLiteral("*"));
    // For "txt" this gives "*.txt" first, so the dialog opens filtered on it; an empty extension
    // gives "*.*".
    return { QStringLiteral("*.") + ext, QStringLiteral("Todos los Archivos (*.*)") };
}

int QvSelColor(qint32 &selectedColor, qint32 initialColor, int &rc)
{
    // The colour is packed with red in the low byte, then green, then blue: 0x00804020 gives red
    // 0x20, green 0x40, blue 0x80.
    QColorDialog dialog(
        QColor(initialColor & 0xFF, (initialColor >> 8) & 0xFF, (initialColor >> 16) & 0xFF),
        QApplication::activeWindow());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    rc = 0;
    selectedColor = 0;
    if (modal::exec(dialog) == QDialog::Accepted) {
        const QColor c
            = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
        // Packs the chosen colour back in the same byte order as the initial colour.
        selectedColor = c.red() | (c.green() << 8) | (c.blue() << 16);
        rc = 1;
    }
    return rc;
}

int QvSelFile(QString &selectedName, const QString &initialFolder, const QString &extension,
    const QString &title, const QString &buttonCaption, int buttonType, int &rc)
{
    Q_UNUSED(buttonCaption);
    Q_UNUSED(buttonType);
    QFileDialog dialog(QApplication::activeWindow(),
        orDefault(title, QStringLiteral("Nombre de Archivo: ")), StartFolder(initialFolder));
    file_dialogs::useProgramLook(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(FileFilters(extension));
    rc = 0;
    selectedName.clear();
    // Acceptance alone is not enough: the name comes from the first selected file, converted to
    // the platform's separators.
    if (modal::exec(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        selectedName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
        rc = 1;
    }
    return rc;
}

int QvNewFile(QString &selectedName, const QString &initialFolder, const QString &proposedName,
    const QString &extension, const QString &title, int &rc)
{
    QFileDialog dialog(QApplication::activeWindow(),
        orDefault(title, QStringLiteral("Nombre de Archivo: ")), StartFolder(initialFolder));
    file_dialogs::useProgramLook(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(FileFilters(extension));
    // The proposed name is preselected in the name field, where the user can overwrite it.
    dialog.selectFile(orDefault(proposedName, QStringLiteral("NONAME.EXT")));
    rc = 0;
    selectedName.clear();
    if (modal::exec(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        selectedName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
        rc = 1;
    }
    return rc;
}

int QvSelFont(QString &fontName, float &size, QString &style, int &rc)
{
    QFontDialog dialog(QApplication::activeWindow());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    rc = 0;
    fontName.clear();
    size = 0;
    style.clear();
    if (modal::exec(dialog) != QDialog::Accepted)
        return rc;
    const QFont f = dialog.selectedFont();
    fontName = f.family();
    size = float(f.pointSizeF());
    // The style letters follow a fixed order, so a bold italic font gives "BI".
    if (f.bold())
        style += u'B';
    if (f.italic())
        style += u'I';
    if (f.underline())
        style += u'U';
    if (f.strikeOut())
        style += u'S';
    rc = 1;
    return rc;
}

Variant QvSelPict(const QString &, const QString &, const QString &, const QString &, int &)
{
    return Variant();
}

int QvSelPrn(QString &printerName, int &rc)
{
    QPrintDialog dialog(&ProgramPrinter(), QApplication::activeWindow());
    // The dialog copies paper, copies, duplex, colour and orientation into the printer.
    const bool accepted = modal::exec(dialog) == QDialog::Accepted;
    // The name is read from the shared printer only after an accepted dialog; a cancel yields an
    // empty name.
    const QString name = accepted ? ProgramPrinter().printerName() : QString();
    // An empty name and a printer named "QVCANCEL" both count as a cancel.
    if (name.isEmpty() || name == u"QVCANCEL") {
        rc = 0;
        printerName.clear();
        return rc;
    }
    rc = 1;
    printerName = name;
    return rc;
}

int QvCopyFile(const QString &source, const QString &target, int &rc)
{
    for (;;) {
        // Each attempt reopens both files and copies from the start.
        const QString error = copyOnce(source, target);
        if (error.isEmpty()) {
            rc = 1;
            return rc;
        }
        // No is the default, so Enter never loops on a copy that keeps failing.
        const bool retry
            = messages::show(error + QStringLiteral("\n\n¿Reintentar?"),
                  QStringLiteral("[Velmora] Error al Copiar el Archivo"), messages::Buttons::YesNo,
                  messages::Icon::Critical, messages::Answer::No)
            == messages::Answer::Yes;
        if (!retry) {
            rc = 0;
            return rc;
        }
    }
}

int QvCalculator(int &rc)
{
    // Our own calculator stands in for the system's.
    Variant value(0.0);
    QVCALC_MOD::ShowCalculator(value);
    // rc is 1 however the calculator is closed.
    rc = 1;
    return rc;
}

} // namespace CMDDLGS
