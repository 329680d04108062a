#include "deeds/wbis.h"

#include "deeds/deed_store.h"
#include "frame/panelgrid.h"
#include "platform/db/table_cursor.h"
#include "platform/grid/datagrid.h"
#include "platform/values/text.h"
#include "runtime/app_database.h"
#include "runtime/record_access.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>

namespace {

db::FieldDef field(const char *name, db::FieldType type, int width = 0)
{
    db::FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.width = width;
    return f;
}

PanelGrid::Column column(const char *caption, db::FieldDef def, int length, const char *picture,
    bool visible, int pixels)
{
    PanelGrid::Column c { QString::fromUtf8(caption), def, 0, length, QString::fromLatin1(picture),
        true };
    c.visible = visible;
    c.widthPixels = pixels;
    return c;
}

const char *const Names[]
    = { "MaeAgente", "DecAno", "DecMes", "DecSec", "PCabEsPro", "PCabEsNro", "PCabEsAno",
          "PCabEsBis", "PCabEsSec" };

} // namespace

WBIS::WBIS()
    : ParamPanel(QStringLiteral("WBIS"), Menu::Default, true)
{
    setWindowTitle(QStringLiteral("Escritura Bis"));
    // 7620 x 3270 twips.
    setFixedSize(508, 218);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS5gs"));
    m_grid->setGeometry(19, 17, 405, 180);

    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("Rect3"));
    box->setGeometry(441, 17, 52, 109);
    box->setStyleSheet(QStringLiteral(
        "#Rect3 { background: rgb(195, 195, 195); border: 1px solid rgb(64, 64, 64); }"));

    QPushButton *choose = addButton(QStringLiteral("Btn_seleccionar"),
        { .caption = QStringLiteral("Selecciona"),
            .id = QStringLiteral("Selecciona"),
            .handler = [this] { select(); },
            .picture = QStringLiteral(".\\Seleccionar.jpg"),
            .text = QStringLiteral("Selecciona"),
            .toolTip = QStringLiteral("Selecciona") });
    choose->setGeometry(446, 24, 43, 43);
    QPushButton *cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction());
    cancel->setGeometry(446, 74, 41, 41);

    using T = db::FieldType;
    m_list = new PanelGrid(this, m_grid,
        { column("Agente", field("MaeAgente", T::Text, 10), 10, "", false, 78),
            column("Año DDJJ", field("DecAno", T::Integer), 4, "###0;-##0", false, 66),
            column("Mes DDJJ", field("DecMes", T::Integer), 2, "#0;-0", false, 67),
            column("Secuencia DDJJ", field("DecSec", T::Integer), 1, "0", false, 104),
            column("Protocolo", field("PCabEsPro", T::Text, 1), 1, "", true, 64),
            column("Nro Escritura", field("PCabEsNro", T::Long), 6, "#####0;-####0", true, 84),
            column("Año Escritura", field("PCabEsAno", T::Integer), 4, "###0;-##0", true, 86),
            column("Bis", field("PCabEsBis", T::Integer), 3, "##0;-#0", true, 29),
            column("Sec Escritura", field("PCabEsSec", T::Integer), 1, "0", true, 86) });
    m_list->setLoader([this](PanelGrid &g) { loadRows(g); });
}

void WBIS::initAll()
{
    m_row.clear();
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

bool WBIS::openBaseTables()
{
    if (!m_list->create())
        return false;
    // The design widths are the columns' own: the last one does not take the rest.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    addGrid(m_list);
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
                    if (n == QLatin1String("MaeAgente") || n == QLatin1String("PCabEsPro"))
                        row << h.text(n);
                    else if (n == QLatin1String("PCabEsNro"))
                        row << Variant::longValue(qint32(h.number(n)));
                    else
                        row << Variant::integer(qint16(h.number(n)));
                }
                return grid.add(row);
            });
        deed_store::readOk(headers, &error);
    }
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
    params.PCabEsBis = qint16(m_row[7].toInt64() + 1);
    params.PCabEsSec = qint16(m_row[8].toInt64());
    params.selected = true;
    requestExit();
}
