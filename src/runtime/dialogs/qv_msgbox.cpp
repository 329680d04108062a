/*
 * Builds and runs the two-button message form. Ask makes a form on the stack, fills the label and
 * both captions through M and CM1, and runs it through modal::exec. It then returns Tag, which
 * buttonClicked sets to "1" or "0" before closing the form. Each showing passes through
 * placeOnScreen first, so the form is sized and moved every time it appears.
 */
#include "runtime/dialogs/qv_msgbox.h"

#include "runtime/dialogs/modal.h"
#include "runtime/fields/qv_axfun_forms.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

QV_MsgBox::QV_MsgBox(QWidget *parent)
    : QDialog(parent)
    , m_message(new QLabel(this))
    , m_default(new QPushButton(this))
    , m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("QV_MsgBox"));
    modal::setDialogFrame(*this);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);
    setAutoFillBackground(true);
    QFont bold = font();
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    setFont(bold);

    m_message->setObjectName(QStringLiteral("M"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(false);
    m_default->setObjectName(QStringLiteral("CM1(1)"));
    m_cancel->setObjectName(QStringLiteral("CM1(0)"));
    m_default->setDefault(true);
    m_default->setAutoDefault(true);
    // Only the default button takes Enter; the cancel button is reached by a click or by Escape.
    m_cancel->setAutoDefault(false);
    m_default->setMinimumWidth(90);
    m_cancel->setMinimumWidth(90);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 14, 16, 12);
    grid->setVerticalSpacing(14);
    grid->addWidget(m_message, 0, 0, 1, 3);
    grid->addWidget(m_default, 1, 0, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->addWidget(m_cancel, 1, 2, Qt::AlignRight);
    // The fixed-size constraint makes the form exactly as large as the message and buttons need,
    // which is the size placeOnScreen measures after adjustSize.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_default, &QPushButton::clicked, this, [this] { buttonClicked(1); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { buttonClicked(0); });
}

QString QV_MsgBox::Ask(const QString &message, const QString &defaultCaption,
    const QString &cancelCaption, QWidget *parent)
{
    QV_MsgBox box(parent);
    box.M()->setText(message);
    box.CM1(1)->setText(defaultCaption);
    box.CM1(0)->setText(cancelCaption);
    modal::exec(box);
    return box.Tag();
}

void QV_MsgBox::placeOnScreen()
{
    adjustSize();
    QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->geometry();
    // 500 twips in pixels by integer division: when ScreenTwipsPerPixelY returns 15, this is 33
    // pixels.
    const int above = 500 / QV_AXFUN::ScreenTwipsPerPixelY();
    const QSize own = frameGeometry().size();
    move(area.x() + (area.width() - own.width()) / 2,
        area.y() + area.height() - above - own.height());
}

void QV_MsgBox::showEvent(QShowEvent *event)
{
    placeOnScreen();
    QDialog::showEvent(event);
}

void QV_MsgBox::keyPressEvent(QKeyEvent *event)
{
    // Escape is the cancel button's; the close box alone leaves Tag as it was.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void QV_MsgBox::buttonClicked(int index)
{
    // Tag is set before done ends the modal run, so Ask reads the answer as soon as modal::exec
    // returns.
    m_tag = index == 1 ? QStringLiteral("1") : QStringLiteral("0");
    hide();
    done(index == 1 ? QDialog::Accepted : QDialog::Rejected);
}
