/*
 * Runs a modal selection list over VENAGENTE: five filter fields, each one marked so that a change
 * reloads the grid, above a grid and three buttons. loadRows seeks the first key at or after the
 * filter year, month and group, then drops rows whose month, group or date fall below the filters
 * or whose description fails the pattern. gridRowRead keeps the current row's key in m_current.
 * choose applies any pending filter, reads the row, copies the key into params and closes, and the
 * reference-argument QVObjDsp hands that key back to its caller.
 */
#include "reference/wqv00j0.h"

#include "frame/panelgrid.h"
#include "platform/grid/datagrid.h"
#include "platform/values/text.h"
#include "reference/reference_parts.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/text_match.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace reference_parts;

WQV00J0::WQV00J0()
    : ParamPanel(QStringLiteral("WQV00J0"), Menu::Default, true)
{
    setWindowTitle(QStringLiteral("Lista de Selección VENAGENTE"));

    auto *year = numberField(QStringLiteral("edtQVVC163"), 4, &filterYear, YearPicture);
    auto *month = numberField(QStringLiteral("edtQVVC164"), 2, &filterMonth, TwoDigitPicture);
    auto *group = numberField(QStringLiteral("edtQVVC166"), 2, &filterGroup, TwoDigitPicture);
    auto *date = dateField(QStringLiteral("edtQVVC165"), &filterDate, DatePicture);
    auto *desc = textField(QStringLiteral("edtQVVC167"), 20, &filterDesc);
    m_filters = { year, month, group, date, desc };
    // Every filter narrows the list: a change reloads it.
    for (int k = 1; k <= fields().size(); ++k)
        markFilter(k);
    setDateRefusalTitle(QStringLiteral("Qv00J0"));

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS16gs"));

    auto *confirm = addButton(QStringLiteral("Btn_enter"),
        { .handler = [this] { choose(); }, .text = QStringLiteral("Confirmar") });
    auto *close = addButton(
        QStringLiteral("Btn_cancel"), { .text = QStringLiteral("Cerrar"), .cancel = true });
    auto *renew = addButton(QStringLiteral("Btn_refresh"),
        { .handler = [this] { refresh(); }, .text = QStringLiteral("Renovar") });

    auto *filters = new QGridLayout;
    const QString captions[] = { QStringLiteral("Año"), QStringLiteral("Mes"),
        QStringLiteral("Dia"), QStringLiteral("Fecha"), QStringLiteral("Descripción") };
    // Each caption sits above its field in the same column and is the field's buddy, so its
    // mnemonic moves the focus to that field.
    for (int k = 0; k < 5; ++k) {
        auto *l = new QLabel(captions[k], this);
        l->setBuddy(m_filters[k]);
        filters->addWidget(l, 0, k);
        filters->addWidget(m_filters[k], 1, k);
    }
    // Stretching the empty sixth column keeps the five filter fields packed to the left.
    filters->setColumnStretch(5, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : { confirm, close, renew })
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    using T = db::FieldType;
    // The values reach gridRowRead in this order, so indices 0, 1 and 2 are the year, month and
    // group that make up the key.
    m_panelGrid = new PanelGrid(this, m_grid,
        { { QStringLiteral("Año"), column("VenAno", T::Integer), 6, 4, YearPicture },
            { QStringLiteral("Mes"), column("VenMes", T::Integer), 5, 2, TwoDigitPicture },
            { QStringLiteral("Dia"), column("VenDia", T::Integer), 5, 2, TwoDigitPicture },
            { QStringLiteral("Fecha"), column("VenFecha", T::Date), 12, 10, DatePicture },
            { QStringLiteral("Descripción"), column("VenDesc", T::Text, 20), 20, 20, QString() } });
    m_panelGrid->setLoader([this](PanelGrid &g) { loadRows(g); });
}

QSize WQV00J0::sizeHint() const
{
    // Room for every column whole beside the buttons.
    return QSize(600, 420);
}

// Opens the list with default params and copies the resulting key out. Whatever is passed in is
// overwritten, never read, and the three references end up 0 unless a row was chosen.
int WQV00J0::QVObjDsp(qint16 &VenAno, qint16 &VenMes, qint16 &VenDia)
{
    WQV00J0Params p;
    const int r = QVObjDsp(p);
    VenAno = p.VenAno;
    VenMes = p.VenMes;
    VenDia = p.VenDia;
    return r;
}

void WQV00J0::initAll()
{
    // All filters start at zero or empty, and m_current is emptied so no earlier row can be handed
    // back.
    filterYear = filterMonth = filterGroup = 0;
    filterDate = EmptyDate;
    filterDesc.clear();
    m_current = {};
}

bool WQV00J0::openBaseTables()
{
    // Nothing chosen yet: closing hands back 0, 0, 0.
    params = {};
    // If the grid cannot be created, openBaseTables returns false.
    if (!m_panelGrid->create())
        return false;
    addGrid(m_panelGrid);
    return true;
}

void WQV00J0::loadRows(PanelGrid &g)
{
    // Trailing blanks are cut from the description filter before it is turned into a pattern, and
    // each row's description is trimmed the same way before it is matched.
    const QString pattern = qv_stdfu_mod::LikeToPattern(trimRight(filterDesc));
    walk(
        QStringLiteral("VENAGENTE"), QStringLiteral("IVENAGENTE"),
        [&](db::TableCursor &c) {
            const qint64 month = c.number(QStringLiteral("VenMes"));
            // The table's VenDia column is the group: it is one part of the key, next to year and
            // month.
            const qint64 group = c.number(QStringLiteral("VenDia"));
            const Date due = c.value(QStringLiteral("VenFecha")).toDate();
            const QString desc = c.text(QStringLiteral("VenDesc"));
            // Month, group and date act as lower bounds, not as equalities. With filterMonth 3, a
            // row of month 2 is dropped even when its year is later than filterYear, while rows of
            // months 3 to 12 pass.
            if (month < filterMonth || group < filterGroup || due < filterDate
                || !text_match::matches(trimRight(desc), pattern))
                return true;
            // Numbers are narrowed to qint16, the type that gridRowRead and the params use.
            return g.add({ Variant::integer(qint16(c.number(QStringLiteral("VenAno")))),
                Variant::integer(qint16(month)), Variant::integer(qint16(group)), due, desc });
        },
        [&](db::TableCursor &c) {
            // The year acts through the starting key alone: later years pass on month and
            // group.
            c.seek(db::TableCursor::Seek::GreaterOrEqual,
                { Variant::integer(filterYear), Variant::integer(filterMonth),
                    Variant::integer(filterGroup) });
        });
}

void WQV00J0::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    // m_current is cleared first, so an empty list, which gives fewer than three values, yields
    // the key 0, 0, 0.
    m_current = {};
    if (values.size() >= 3) {
        m_current.VenAno = qint16(values[0].toInt64());
        m_current.VenMes = qint16(values[1].toInt64());
        m_current.VenDia = qint16(values[2].toInt64());
    }
}

bool WQV00J0::onEnter()
{
    // Enter in a filter applies it; on the list (or a double click) it chooses the row.
    if (m_filters.contains(QApplication::focusWidget()))
        return false;
    choose();
    return true;
}

void WQV00J0::choose()
{
    // A filter changed just before is applied first: the choice is read from the list shown.
    RefreshCycle();
    // The row is read after the refresh cycle, so it is the row of the list as it now stands.
    ReadGridRow();
    // The key reaches params only here; Cerrar, which only closes, leaves the zero key set by
    // openBaseTables.
    params = m_current;
    requestExit();
}
