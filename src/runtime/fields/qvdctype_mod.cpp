/*
 * Sorts a widget into combo box, list box or other by qobject_cast, writing the kind into the
 * caller's variable.
 */
#include "runtime/fields/qvdctype_mod.h"

#include <QComboBox>
#include <QListWidget>

namespace QVDCTYPE_MOD {

void ListControlKind(const QObject *control, int &kind)
{
    if (qobject_cast<const QComboBox *>(control))
        kind = ComboBox;
    else if (qobject_cast<const QListWidget *>(control))
        kind = ListBox;
    else
        kind = Other;
}

} // namespace QVDCTYPE_MOD
