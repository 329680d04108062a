// What the clerk finds under the main window's "Acciones" menu, for the tests of the panels that
// hand it their actions.
#pragma once

#include "frame/mainform.h"
#include "frame/qvmenubar.h"

#include <QStringList>

// The captions under "Acciones", in order, without their access keys.
inline QStringList actionsMenu()
{
    QStringList captions;
    const int level = FrameMenuBar().GetLevel("Qv_actions");
    for (int k = 1; k <= FrameMenuBar().itemCount(); ++k)
        if (const QVMenuBar::Item *item = FrameMenuBar().item(k);
            item && item->created && item->level == level && !item->popup)
            captions << item->caption.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    return captions;
}
