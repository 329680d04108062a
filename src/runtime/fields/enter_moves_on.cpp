#include "runtime/fields/enter_moves_on.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

bool keepsEnter(const QWidget *w)
{
    if (qobject_cast<const QAbstractButton *>(w))
        return true;
    if (const auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return !t->isReadOnly();
    if (const auto *t = qobject_cast<const QTextEdit *>(w))
        return !t->isReadOnly();
    return false;
}

} // namespace

EnterMovesOn::EnterMovesOn(QObject *parent)
    : QObject(parent)
{ }

EnterMovesOn *EnterMovesOn::install(QWidget *root)
{
    auto *filter = new EnterMovesOn(root);
    filter->watch(root);
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *w : children)
        filter->watch(w);
    return filter;
}

void EnterMovesOn::watch(QWidget *widget)
{
    if (widget)
        widget->installEventFilter(this);
}

bool EnterMovesOn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // An Enter a button or text box let pass reaches its parents too; only the field that has
    // the focus moves on.
    if (!widget || !widget->hasFocus() || keepsEnter(widget))
        return false;
    // The same path as a Tab key typed into the field.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(widget, &tab);
    return true;
}
