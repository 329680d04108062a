/*
 * Helpers that create or adjust the widgets of panels laid out by position. Each helper works on
 * the widget it is given or creates under the given parent and keeps no state between calls.
 * openHelpPage resolves a topic through the settings module and shows a warning when the page
 * cannot be shown.
 */
#include "frame/form_parts.h"

#include "platform/shell/help_window.h"
#include "runtime/dialogs/messages.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QAbstractButton>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace form_parts {

void place(QWidget *widget, const QRect &rect)
{
    // Fixing the size keeps a style or font change from resizing the widget afterwards.
    widget->setFixedSize(rect.size());
    widget->move(rect.topLeft());
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel *caption(
    QWidget *parent, const QString &text, const QPoint &at, bool bold, const QString &colour)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    if (!colour.isEmpty())
        l->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    // Sized to its text before moving, so only its top-left corner is set by the caller.
    l->adjustSize();
    l->move(at);
    return l;
}

QFrame *band(QWidget *parent, const QRect &rect, const QString &fill, const QString &border)
{
    auto *b = new QFrame(parent);
    b->setGeometry(rect);
    // An empty border gives "border: none" rather than a line in an empty colour.
    const QString line
        = border.isEmpty() ? QStringLiteral("none") : QStringLiteral("1px solid %1").arg(border);
    b->setStyleSheet(
        QStringLiteral("QFrame { background-color: %1; border: %2; }").arg(fill, line));
    return b;
}

void showOnly(QLineEdit *edit)
{
    edit->setReadOnly(true);
    // NoFocus keeps the box out of the Tab chain and stops clicks from focusing it.
    edit->setFocusPolicy(Qt::NoFocus);
}

void showTotal(QLineEdit *edit, const QRect &rect)
{
    edit->setReadOnly(true);
    edit->setFont(QFont(QStringLiteral("Courier New"), 9));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(edit, rect);
}

void sizeButton(QAbstractButton *button, const QSize &size)
{
    button->setFixedSize(size);
    // 8 pixels are left for the frame: a 32-pixel-wide button gives room 24, so a 48x48 picture is
    // scaled to 24x24. Smaller pictures and buttons without an icon are left as they are.
    const int room = size.width() - 8;
    if (!button->icon().isNull() && button->iconSize().width() > room)
        button->setIconSize(button->iconSize().scaled(room, room, Qt::KeepAspectRatio));
}

void openHelpPage(const QString &topic)
{
    const QString path = qv_stdfu_mod::ResolveImagePath(topic);
    // The warning names the topic when no path was found, and the native-style path when the help
    // window could not show it.
    if (path.isEmpty() || !shell::showHelpPage(path))
        messages::warning(QStringLiteral("No se pudo abrir la ayuda %1.")
                              .arg(path.isEmpty() ? topic : QDir::toNativeSeparators(path)));
}

} // namespace form_parts
