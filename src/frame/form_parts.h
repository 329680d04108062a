// The parts of a panel's form that the list panels place by hand, one way for all of them: bold
// captions, bands of colour behind controls, boxes that only show a value, the totals under a
// list, picture buttons of a fixed size, and the help page that F1 opens.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

namespace form_parts {

// The form's size and place win over the width a field was made with.
void place(QWidget *widget, const QRect &rect);
// A bold label, placed by its panel's layout.
QLabel *boldLabel(const QString &text, QWidget *parent);
// A caption, bold unless told otherwise, in a style-sheet colour when one is given.
QLabel *caption(QWidget *parent, const QString &text, const QPoint &at, bool bold = true,
    const QString &colour = QString());
// A band of style-sheet colour ("#c0ffff", "palette(button)") behind controls, framed by a
// one-pixel line when a border colour is given.
QFrame *band(
    QWidget *parent, const QRect &rect, const QString &fill, const QString &border = QString());
// A box that only shows a value: the user neither changes it nor reaches it with Tab.
void showOnly(QLineEdit *edit);
// A total under a list: read-only, in fixed-pitch type, right-aligned, at its place.
void showTotal(QLineEdit *edit, const QRect &rect);
// Sizes a picture button; a picture wider than it (the close picture) is shown whole, smaller.
void sizeButton(QAbstractButton *button, const QSize &size);
// Shows a help page of the pictures folder in the program's help window; says so when it cannot.
void openHelpPage(const QString &topic);

} // namespace form_parts
