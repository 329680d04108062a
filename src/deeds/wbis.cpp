/*
 * The bis picker panel. The constructor lays out a grid and two buttons and hands the grid to a
 * PanelGrid, whose loader reads the agent's PERCABE headers of the declared year and month. pick
 * fills WBISParams, shows the panel through QVObjDsp and afterwards copies the outputs into the
 * caller's key. The current grid row reaches m_row through gridRowRead, and select turns it into
 * the output fields.
 */
#include "deeds/wbis.h"

#include "deeds/deed_store.h"
#include "frame/panelgrid.h"
#include "platform/db/table_cursor.h"
#include "platform/grid/datagrid.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>

namespace {

// Built once as a function-local static. Its order must match Names and the positions select
// reads: 4 is the protocol, 5 the number, 6 the year, 7 the bis and 8 the sequence.
const QList<deed_frame::GridColumn> &bisColumns()
{
    using T = db::FieldType;
    static const QList<deed_frame::GridColumn> columns {
        { QStringLiteral("Agente"), QStringLiteral("MaeAgente"), T::Text, 78, 10, QString(),
            false },
        { QStringLiteral("Año DDJJ"), QStringLiteral("DecAno"), T::Integer, 66, 4,
            QStringLiteral("###0;-##0"), false },
        { QStringLiteral("Mes DDJJ"), QStringLiteral("DecMes"), T::Integer, 67, 2,
            QStringLiteral("#0;-0"), false },
        { QStringLiteral("Secuencia DDJJ"), QStringLiteral("DecSec"), T::Integer, 104, 1,
            QStringLiteral("0"), false },
        { QStringLiteral("Protocolo"), QStringLiteral("PCabEsPro"), T::Text, 64, 1, QString() },
        { QStringLiteral("Nro Escritura"), QStringLiteral("PCabEsNro"), T::Long, 84, 6,
            QStringLiteral("#####0;-####0") },
        { QStringLiteral("Año Escritura"), QStringLiteral("PCabEsAno"), T::Integer, 86, 4,
            QStringLiteral("###0;-##0") },
        { QStringLiteral("Bis"), QStringLiteral("PCabEsBis"), T::Integer, 30, 3,
            QStringLiteral("##0;-#0") },
        { QStringLiteral("Sec Escritura"), QStringLiteral("PCabEsSec"), T::Integer, 86, 1,
            QStringLiteral("0") },
    };
    return columns;
}

// Field names in the same order as bisColumns; loadRows builds every grid row in this order.
const char *const Names[] = { "MaeAgente", "DecAno", "DecMes", "DecSec", "PCabEsPro", "PCabEsNro",
    "PCabEsAno", "PCabEsBis", "PCabEsSec" };

} // namespace

WBIS::WBIS()
    : DeedFramePanel(QStringLiteral("WBIS"))
{
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS5gs"));
    place(m_grid, 285, 255, 6075, 2700);

    // Wide enough for the cancel picture (64 pixels).
    QFrame *box = addBand(QStringLiteral("Rect3"), QColor(195, 195, 195), 6400, 255, 1140, 1635);
    box->setStyleSheet(QStringLiteral(
        "QFrame#Rect3 { background: rgb(195, 195, 195); border: 1px solid rgb(64, 64, 64); }"));

    QPushButton *choose = addButton(QStringLiteral("Btn_seleccionar"),
        { .caption = QStringLiteral("Selecciona"),
            .id = QStringLiteral("Selecciona"),
            .handler = [this] { select(); },
            .picture = QStringLiteral(".\\Seleccionar.jpg"),
            .text = QStringLiteral("Selecciona"),
            .toolTip = QStringLiteral("Selecciona"),
            .needsRow = true,
            .entry = RowEntry::Select });
    place(choose, 6648, 360, 645, 645);
    place(addButton(QStringLiteral("Btn_cancel"), cancelAction()), 6430, 1110, 1080, 615);

    m_list = new PanelGrid(this, m_grid, gridColumns(bisColumns()));
    m_list->setLoader([this](PanelGrid &g) { loadRows(g); });
}

bool WBIS::pick(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, deeds::BisKey &key)
{
    // The key's current values go in as the outputs, so they come back unchanged when nothing is
    // chosen.
    WBISParams p { MaeAgente, DecAno, DecMes, key.PCabEsPro, key.PCabEsNro, key.PCabEsAno,
        key.PCabEsBis, key.PCabEsSec, false };
    QVObjDsp(p);
    key = { p.PCabEsPro, p.PCabEsNro, p.PCabEsAno, p.PCabEsBis, p.PCabEsSec };
    return p.selected;
}

void WBIS::initAll()
{
    // Clears the remembered row, so select does nothing until gridRowRead supplies one.
    m_row.clear();
}

bool WBIS::openBaseTables()
{
    if (!openGrid(m_list, bisColumns()))
        return false;
    // The design widths are the columns' own: the last one does not take the rest.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    return true;
}

void WBIS::loadRows(PanelGrid &grid)
{
    db::Database *database = AppDb();
    if (!database)
        return;
    db::TableCursor headers(*database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    db::DbError error;
    if (headers.open(&error)) {
        // Every sequence and state of the declared month, in the index's order.
        record_access::forEachMatching(
            headers, { trimRight(params.MaeAgente) }, [&](db::TableCursor &h) {
                if (h.number(QStringLiteral("DecAno")) != params.DecAno
                    || h.number(QStringLiteral("DecMes")) != params.DecMes)
                    return true;
                QList<Variant> row;
                for (const char *name : Names) {
                    const QString n = QString::fromLatin1(name);
                    // Text for agent and protocol, a long for the deed number and a 16-bit integer
                    // for the rest, matching the column types.
                    if (n == QLatin1String("MaeAgente") || n == QLatin1String("PCabEsPro"))
                        row << h.text(n);
                    else if (n == QLatin1String("PCabEsNro"))
                        row << Variant::longValue(qint32(h.number(n)));
                    else
                        row << Variant::integer(qint16(h.number(n)));
                }
                // Whether the scan goes on depends on grid.add's result.
                return grid.add(row);
            });
        // Fills error when the scan failed; its return value is not needed because error is tested
        // below.
        deed_store::readOk(headers, &error);
    }
    // Locks are freed even when the open failed.
    database->freeLocks();
    if (error)
        deed_store::showError(error);
}

void WBIS::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    m_row = values;
}

void WBIS::select()
{
    ReadGridRow();
    // An empty list selects nothing: the caller keeps what it passed.
    if (m_row.size() < 9)
        return;
    params.PCabEsPro = trimRight(m_row[4].toText());
    params.PCabEsNro = qint32(m_row[5].toInt64());
    params.PCabEsAno = qint16(m_row[6].toInt64());
    // The stored bis plus 1 is handed back: a deed with bis 0 yields 1, and one with bis 2 yields
    // 3.
    params.PCabEsBis = qint16(m_row[7].toInt64() + 1);
    params.PCabEsSec = qint16(m_row[8].toInt64());
    params.selected = true;
    // The panel exits only after params is filled, so pick reads the chosen values.
    requestExit();
}
