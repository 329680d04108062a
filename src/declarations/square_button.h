// The square picture buttons of the declarations panels.
#pragma once

#include <QAbstractButton>

namespace declarations {

// Sizes the button; a picture wider than it (the close picture) is shown whole, smaller.
inline void makeSquare(QAbstractButton *button, int size)
{
    button->setFixedSize(size, size);
    const int room = size - 8;
    if (!button->icon().isNull() && button->iconSize().width() > room)
        button->setIconSize(button->iconSize().scaled(room, room, Qt::KeepAspectRatio));
}

} // namespace declarations
