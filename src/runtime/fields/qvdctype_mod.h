// Tells the kinds of list control apart, so the list filler drives each the right way.
#pragma once

class QObject;

namespace QVDCTYPE_MOD {

// 1 a combo box, 2 a list box, 0 anything else. (Kinds 3, 4 and 6, a grid column and two
// foreign list controls, have no counterpart among this program's controls.)
enum Kind { Other = 0, ComboBox = 1, ListBox = 2, GridColumn = 3, KeyedList = 4, TextList = 6 };

void ListControlKind(const QObject *control, int &kind);

} // namespace QVDCTYPE_MOD
