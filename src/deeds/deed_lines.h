// The operation lines of one deed as the deed entry panels list them: the grid's 39 columns (the
// line's key, its declaration and every PERDETA field but the calculation text), the reading of
// the deed's lines in line order with its header's declaration, and the counters shown under
// the grid.
#pragma once

#include "operations/deed_key.h"
#include "operations/deed_panel_frame.h"
#include "platform/values/currency.h"

#include <QList>
#include <QString>
#include <functional>

class PanelGrid;

namespace deed_lines {

// The columns in grid order: caption, field, type, width in pixels, length, picture, shown.
const QList<deed_frame::GridColumn> &columns();

// Column numbers the panels use.
enum : int {
    AgentCol = 0,
    LineCol = 8,
    CodeCol = 9,
    DescriptionCol = 10,
    StampTaxCol = 11,
    BaseCol = 13,
    PerceivedCol = 24,
    AnnulledCol = 26,
    SubjectCol = 36,
};

// The line number of a row of the grid's values, 0 for no row.
qint32 lineNumber(const QList<Variant> &row);

// The cells drawn white on navy for a line whose tax was not perceived.
const QList<int> &notPerceivedColumns();
inline const QString NotPerceivedStyle = QStringLiteral("WHT0BLU");
inline constexpr qint32 White = 0xFFFFFF; // red in the low byte
inline constexpr qint32 Navy = 0x800000;

// How the subject cell shows its key: the caption, nothing for a key without one, "0" for Null.
QString subjectText(const Variant &key);

// The grid once its work table is open: the subject shown by its caption, the code, every amount
// and the flags as wide as they need, the description the room left (the list fits the grid).
void dressGrid(PanelGrid &lines);
// A loaded row's cells white on navy when its tax was not perceived.
void paintRow(PanelGrid &lines, int row);

struct Totals
{
    qint32 Xcant = 0; // lines listed
    Currency Xtotal; // PDetImpSel of the lines with PDetPercibe "S"
    qint16 NameRequired = 0; // 1 when a line has a base above 0
};

// Hands each line of the deed, in PDetNro order, to add as its 39 values (a Null field as 0, an
// empty text or the empty date), counting it in totals; add returning false stops. The lines'
// DecAno, DecMes and DecSec are their header's, 0 when it is missing. False when the lines could
// not be read (the error was shown).
bool load(const operations::DeedKey &deed, Totals &totals,
    const std::function<bool(const QList<Variant> &)> &add);

} // namespace deed_lines
