/*
 * Implements the report parameter dialog's widgets. AskTextBox filters typed characters by its
 * kind, and upper-cases them for an upper-casing picture. AskDia2 creates OK and Cancel and one
 * row of label, text box, combo and two hidden labels; loadRow adds more rows when callers ask.
 */
#include "runtime/report/askdia2.h"
#include "runtime/dialogs/modal.h"

#include "platform/fonts/font_map.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

void AskTextBox::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Only typed characters are filtered; editing keys and control characters pass.
    if (typed.size() != 1 || typed.at(0).unicode() < 32) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = typed.at(0);
    switch (kind) {
    case 0:
        // Kind 0 takes ASCII digits, '.' and '-'; a refused key is swallowed by returning without
        // passing it on. For example '5' passes, while 'a' or a non-ASCII digit does not.
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'-')
            return;
        break;
    case 1:
        // Kind 1 takes the same keys as kind 0 plus '/'.
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'/' && c != u'-')
            return;
        break;
    case 2:
        // A picture of "@!", or one '!' per allowed character ("!!!" with maxLength 3), sends a
        // copy of the event with upper-cased text; the original event is never forwarded.
        if (picture == QLatin1String("@!") || picture == QString(maxLength(), u'!')) {
            QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper(),
                event->isAutoRepeat(), ushort(event->count()));
            QLineEdit::keyPressEvent(&upper);
            return;
        }
        break;
    // Other kinds, and kind 2 without an upper-casing picture, take any character.
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void AskTextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // After a click Qt places the cursor; select once that is done.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

AskDia2::AskDia2(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AskDia2"));
    modal::setDialogFrame(*this);
    QFont f = fonts::font(QStringLiteral("MS Sans Serif"), true);
    f.setPointSizeF(8.25);
    setFont(f);

    AskBtn[0] = new QPushButton(QStringLiteral("Aceptar"), this);
    AskBtn[0]->setObjectName(QStringLiteral("AskBtn_0"));
    AskBtn[0]->setDefault(true);
    AskBtn[1] = new QPushButton(QStringLiteral("Cancelar"), this);
    AskBtn[1]->setObjectName(QStringLiteral("AskBtn_1"));
    // OK hides the dialog and keeps its answers; Cancel (and Escape, and the close box) drop them.
    connect(AskBtn[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(AskBtn[1], &QPushButton::clicked, this, &QDialog::reject);
    // Row 0 is created here, so rowCount() starts at 1 and callers add only the extra rows.
    loadRow();
}

void AskDia2::loadRow()
{
    // The number comes from the current count, and all five lists grow together, so index i names
    // the same row in each: AskTBox_0, AskTBox_1, and so on.
    const QString n = QString::number(AskTBox.size());
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("AskLabel_") + n);
    auto *box = new AskTextBox(this);
    box->setObjectName(QStringLiteral("AskTBox_") + n);
    auto *combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("AskCombo_") + n);
    combo->setEditable(false);
    auto *type = new QLabel(this);
    // The type and picture labels are never shown; they keep the row's kind and picture as text.
    type->hide();
    auto *pic = new QLabel(this);
    pic->hide();
    AskLabel.append(label);
    AskTBox.append(box);
    AskCombo.append(combo);
    LType.append(type);
    LPic.append(pic);
}
