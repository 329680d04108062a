/*
 * Builds and runs the report parameter dialog. AskParameters lays out one AskDia2 row per AskRow
 * and runs it through an installed runner or exec(); on OK it writes each answer back into the
 * row's value. AskDestination uses it for a single drop-down of three destinations. NextPiece
 * splits the '|'-separated texts of list rows. Layout constants are design measures in twips,
 * turned to pixels at 15 twips each.
 */
#include "runtime/report/qv_askm_mod.h"

#include "runtime/report/askdia2.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace qv_askm_mod {

namespace {

constexpr int kTwipsPerPixel = 15;
// Integer division truncates: 7365/15 gives 491 pixels and 4000/15 gives 266.
constexpr int kDialogWidth = 7365 / kTwipsPerPixel;
constexpr int kLabelLeft = 800 / kTwipsPerPixel;
constexpr int kInputLeft = 4000 / kTwipsPerPixel;
constexpr int kInputRoom = (7365 - 4000 - 50) / kTwipsPerPixel;
constexpr int kDesignedBoxHeight = 285 / kTwipsPerPixel;

// The codes handed back for the three list choices, by index.
const char *const kCodes[3] = { "SCR", "PRN", "FIL" };

// A function-local static, so it exists on first use and keeps the runner between calls.
DialogRunner &runner()
{
    static DialogRunner r;
    return r;
}

void build(AskDia2 &dlg, const QString &title, QList<AskRow> &rows)
{
    const int count = int(rows.size());
    // Row 0 already exists in the dialog, so only count-1 rows are added.
    for (int i = 1; i < count; ++i)
        dlg.loadRow();

    // Row height: the designed text box height, or more when the font needs it.
    const int h = std::max({ kDesignedBoxHeight, dlg.AskTBox[0]->sizeHint().height(),
        dlg.AskCombo[0]->sizeHint().height() });
    const QFontMetrics metrics(dlg.font());
    QWidget *previous = nullptr;
    for (int i = 0; i < count; ++i) {
        AskRow &row = rows[i];
        auto *label = dlg.AskLabel[i];
        auto *box = dlg.AskTBox[i];
        auto *combo = dlg.AskCombo[i];
        QWidget *input = nullptr;
        // A list row's label holds '|'-separated pieces: the first is the caption, the next three
        // are the items. NextPiece consumes row.label, so that label is left empty afterwards.
        if (row.listFlag == 1) {
            box->hide();
            combo->show();
            label->setText(NextPiece(row.label));
            combo->clear();
            for (int item = 0; item < 3; ++item)
                combo->addItem(NextPiece(row.label));
            combo->setCurrentIndex(0);
            input = combo;
        } else {
            box->show();
            combo->hide();
            label->setText(row.label);
            input = box;
        }
        // The text box gets value, length, kind and picture even when it is hidden; a list row
        // simply never shows them.
        box->setText(row.value);
        box->setMaxLength(qMax(1, int(row.length)));
        box->kind = row.kind;
        box->picture = row.picture;

        // Rows start one height down and lie 1.5 heights apart; with h 19, rows sit at 19, 47 and
        // 76.
        const int top = int((1 + 1.5 * i) * h);
        // The text box as wide as its longest answer (plus its frame), within the dialog.
        const int textWidth
            = metrics.horizontalAdvance(QString(qMax(0, int(row.length)) + 1, u'N')) + 10;
        box->setGeometry(kInputLeft, top, qMin(kInputRoom, textWidth), h);
        combo->setGeometry(kInputLeft, top, qMin(kInputRoom, combo->sizeHint().width()), h);
        label->setGeometry(kLabelLeft, top, qMax(label->sizeHint().width(), 1), h);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->show();
        dlg.LType[i]->setText(QString::number(row.kind));
        dlg.LPic[i]->setText(row.picture);
        // Tab order follows each row's visible input, then OK, then Cancel.
        if (previous)
            QWidget::setTabOrder(previous, input);
        previous = input;
    }
    QWidget::setTabOrder(previous, dlg.AskBtn[0]);
    QWidget::setTabOrder(dlg.AskBtn[0], dlg.AskBtn[1]);

    dlg.setWindowTitle(title);
    dlg.linkTopic = QStringLiteral("QV_ASK") + title.left(8).trimmed() + QString::number(count);

    // count is at least 1 here, since AskParameters returns early on an empty list.
    const int lastTop = dlg.AskTBox[count - 1]->y();
    const int lastHeight = dlg.AskTBox[count - 1]->height();
    const int bw
        = qMax(81, qMax(dlg.AskBtn[0]->sizeHint().width(), dlg.AskBtn[1]->sizeHint().width()));
    const int bh = qMax(25, dlg.AskBtn[0]->sizeHint().height());
    // Buttons sit one box height below the last row's bottom, plus half a button.
    const int buttonTop = lastTop + 2 * lastHeight + bh / 2;
    dlg.AskBtn[0]->setGeometry(kDialogWidth / 2 - bw - 8, buttonTop, bw, bh);
    dlg.AskBtn[1]->setGeometry(kDialogWidth / 2 + 8, buttonTop, bw, bh);
    // The designed height counts the window's frame; the client area ends half a button below.
    dlg.setFixedSize(kDialogWidth, buttonTop + bh + bh / 2 + lastHeight / 2);
}

} // namespace

QString NextPiece(QString &text)
{
    const qsizetype bar = text.indexOf(u'|');
    // Without a '|', the whole rest is the last piece and text becomes empty, so further calls
    // give empty strings.
    if (bar < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString piece = text.left(bar);
    text = text.mid(bar + 1);
    return piece;
}

void setDialogRunner(DialogRunner r)
{
    runner() = std::move(r);
}

void AskParameters(const QString &title, QList<AskRow> &rows, int16_t &cancelFlag)
{
    // -1 stands until OK is seen, so an empty list and a dismissed dialog both report a cancel.
    cancelFlag = -1;
    if (rows.isEmpty())
        return;
    AskDia2 dlg(QApplication::activeWindow());
    build(dlg, title, rows);
    if (runner())
        runner()(dlg);
    else
        dlg.exec();
    if (dlg.result() != QDialog::Accepted)
        return;
    cancelFlag = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].listFlag == 1) {
            // Clamped to 0–2, so an index of -1 (no selection) still maps into the code table.
            const int item = qBound(0, dlg.AskCombo[i]->currentIndex(), 2);
            rows[i].value = QString::fromLatin1(kCodes[item]);
        } else {
            rows[i].value = dlg.AskTBox[i]->text();
        }
    }
}

bool AskDestination(const QString &title, QString &destination)
{
    QList<AskRow> rows { AskRow { 2, 1,
        QStringLiteral("Seleccione destino|Pantalla|Impresora|Archivo"),
        destination.isEmpty() ? QStringLiteral("N") : destination, QStringLiteral("!"), 1 } };
    int16_t cancel = -1;
    AskParameters(title, rows, cancel);
    if (cancel != 0)
        return false;
    // On OK the destination becomes the chosen item's code, "SCR", "PRN" or "FIL", not the shown
    // name.
    destination = rows[0].value;
    return true;
}

} // namespace qv_askm_mod
