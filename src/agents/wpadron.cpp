/*
 * Builds the taxpayer roll panel: a name filter, a four-column grid read from PADRON, a read-only
 * count and buttons that open the data form to add, change or delete a taxpayer, or pick the
 * current row. The loader walks PADRON in IPADRONUS1 order, keeps the rows whose trimmed name
 * matches the filter, counts them in m_count and adds them to the grid. gridRowRead copies a row's
 * values into the grid-row members, and each button handler calls ReadGridRow before it uses
 * m_padronNro. Selecting writes that number into params and closes the panel; the other actions
 * pass through callDataForm, which keeps the list's line only after a change.
 */
#include "agents/wpadron.h"

#include "agents/agents_support.h"
#include "agents/ptraeultpadron_mod.h"
#include "agents/wdatoscontrib.h"
#include "frame/panelgrid.h"
#include "frame/picture_box.h"
#include "frame/qv_disp_mod.h"
#include "platform/db/table_cursor.h"
#include "platform/grid/datagrid.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/text_match.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Format of the count field, positive and negative sections split by ';'; five positions each, the
// count edit's maximum length.
const QString CountPicture = QStringLiteral("####0;-###0");
const QString NumberPicture = QStringLiteral("###0;-##0");
// Eleven digit positions for the CUIT column, whose value length is 11.
const QString CuitPicture = QStringLiteral("##########0;-#########0");

// A field definition for one grid column; width stays 0 for the non-text types.
db::FieldDef column(const char *name, db::FieldType type, int width = 0)
{
    db::FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.width = width;
    return f;
}

} // namespace

WPADRON::WPADRON()
    : ParamPanel(QStringLiteral("WPADRON"), Menu::Default, true)
{
    setWindowTitle(QStringLiteral("Padron de Contribuyentes"));

    auto *nameLabel = new QLabel(QStringLiteral("Nombre"), this);
    nameLabel->setObjectName(QStringLiteral("lbl3"));
    nameLabel->setGeometry(12, 12, 64, 24);
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setObjectName(QStringLiteral("edtQVVMaenombre"));
    m_filterEdit->setMaxLength(40);
    m_filterEdit->setGeometry(80, 12, 340, 24);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS6gs"));
    // 10005 x 6030 twips, widened so that the four columns show whole, a name of forty letters
    // included.
    const int listWidth = std::max(530,
        m_grid->widthAround(m_grid->widthForChars(8) + m_grid->widthForLetters(40)
            + m_grid->widthForChars(12) + m_grid->widthForChars(5)));
    m_grid->setGeometry(12, 46, listWidth, 308);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The buttons stand 14 pixels right of the list and the panel keeps 111 pixels for them; with
    // the minimum list width of 530, buttonsLeft is 556 and the panel 667 wide.
    const int buttonsLeft = 12 + listWidth + 14;
    setFixedSize(buttonsLeft + 111, 402);

    auto *countLabel = new QLabel(QStringLiteral("Cantidad"), this);
    countLabel->setObjectName(QStringLiteral("lbl4"));
    countLabel->setGeometry(12, 366, 64, 24);
    m_countEdit = new QLineEdit(this);
    m_countEdit->setObjectName(QStringLiteral("edtQVVCantidad"));
    m_countEdit->setReadOnly(true);
    m_countEdit->setMaxLength(5);
    m_countEdit->setAlignment(Qt::AlignRight);
    m_countEdit->setFocusPolicy(Qt::NoFocus);
    m_countEdit->setGeometry(80, 366, 70, 24);

    // addButton registers the action; the geometry is set afterwards, and the button is returned
    // so that the select button can be kept.
    const auto button = [this](const char *name, const QRect &geometry, Action action) {
        QPushButton *b = addButton(QString::fromLatin1(name), std::move(action));
        b->setGeometry(geometry);
        return b;
    };
    button("Btn_nuevo", QRect(buttonsLeft, 46, 100, 36),
        { .caption = QStringLiteral("Nuevo"),
            .id = QStringLiteral("Nuevo"),
            .handler = [this] { newTaxpayer(); },
            .picture = QStringLiteral(".\\Nuevo1.bmp"),
            .toolTip = QStringLiteral("Nuevo Contribuyente") });
    button("Btn_modificar", QRect(buttonsLeft, 88, 100, 36),
        { .caption = QStringLiteral("Modifica"),
            .id = QStringLiteral("Modifica"),
            .handler = [this] { changeTaxpayer(); },
            .picture = QStringLiteral(".\\Modificar2.jpg"),
            .toolTip = QStringLiteral("Modificar Contribuyente"),
            .needsRow = true });
    button("Btn_eliminar", QRect(buttonsLeft, 130, 100, 36),
        { .caption = QStringLiteral("Elimina"),
            .id = QStringLiteral("Elimina"),
            .handler = [this] { deleteTaxpayer(); },
            .picture = QStringLiteral(".\\Borrar2.bmp"),
            .toolTip = QStringLiteral("Eliminar Contribuyente"),
            // An empty list has nothing to delete, by the button or by its menu entry.
            .needsRow = true,
            .entry = RowEntry::DeleteRecord });
    // Kept so that onStart can offer or withhold it by the selecting parameter.
    m_select = button("Btn_seleccionar", QRect(buttonsLeft, 276, 100, 36),
        { .caption = QStringLiteral("Seleccionar"),
            .id = QStringLiteral("Seleccionar"),
            .handler = [this] { selectTaxpayer(); },
            .picture = QStringLiteral(".\\Seleccionar.jpg"),
            .toolTip = QStringLiteral("Seleccionar"),
            .needsRow = true,
            .entry = RowEntry::Select });
    button("Btn_cancelar", QRect(buttonsLeft, 318, 100, 36), cancelAction());

    bindText(m_filterEdit, &m_filter, QStringLiteral(">"), true);
    // The count edit shows m_count with up to five digits when display() runs.
    bindLong(m_countEdit, &m_count, 5, CountPicture);

    // Column order must match loadRows, which fills row[0] to row[3], and gridRowRead, which reads
    // values[0] to values[3] back.
    m_list = new PanelGrid(this, m_grid,
        { { QStringLiteral("Padron Nro"), column("PadronNro", db::FieldType::Integer), 8, 4,
              NumberPicture, true },
            { QStringLiteral("Nombre Contrib"), column("PadronNomCont", db::FieldType::Text, 40),
                30, 40, QString(), true },
            { QStringLiteral("Cuit Contrib"), column("PadronCuitCont", db::FieldType::Currency), 12,
                11, CuitPicture, true },
            { QStringLiteral("Tipo"), column("PadronTipo", db::FieldType::Integer), 5, 1, QString(),
                true } });
    // Read in the order of IPADRONUS1, shown in the alphabet's (ñ after n), as the header sorts
    // it.
    m_list->setLoadOrder(1);
    m_list->setLoader([this](PanelGrid &g) { loadRows(g); });
}

// Copies both arguments into the parameter struct, runs the generic modal QVObjDsp, then writes
// both back, so PadronNro changes only if selectTaxpayer set it.
int WPADRON::QVObjDsp(qint16 &PadronNro, qint16 &selecting)
{
    WPADRONParams p { PadronNro, selecting };
    const int r = QVObjDsp(p);
    PadronNro = p.PadronNro;
    selecting = p.selecting;
    return r;
}

// Null gives "0", while 0 or any value other than 1, 2 or 3 gives an empty string.
QString WPADRON::typeName(const Variant &type)
{
    if (type.isNull())
        return QStringLiteral("0");
    switch (type.toInt64()) {
    case 1:
        return QStringLiteral("CUIT");
    case 2:
        return QStringLiteral("CUIL");
    case 3:
        return QStringLiteral("CDI");
    default:
        return QString();
    }
}

void WPADRON::initAll()
{
    m_filter.clear();
    m_count = 0;
    clearGridRow();
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

void WPADRON::clearGridRow()
{
    m_padronNro = 0;
    m_padronNomCont.clear();
    m_padronCuitCont = Currency();
    m_padronTipo = 0;
}

// A failed grid creation stops the panel from opening. Column 1 is sized for 40 letters, and
// column 3 shows the type's name instead of its number, so it is aligned left like text.
bool WPADRON::openBaseTables()
{
    if (!m_list->create())
        return false;
    m_grid->setColumnWidthLetters(1, 40);
    m_list->model()->setColumnFormatter(3, [](const Variant &v) { return typeName(v); });
    m_grid->setColumnAlignment(3, Qt::AlignLeft | Qt::AlignVCenter);
    addGrid(m_list);
    return true;
}

void WPADRON::onStart()
{
    // Browsing offers no choice by the button; the menu's entry still chooses.
    offerButton(m_select, params.selecting != 0);
}

// loadRows only ever adds to m_count, so it is zeroed here, as in initAll, to keep one reload's
// count from adding onto the last.
void WPADRON::onRefresh()
{
    m_count = 0;
    display();
}

void WPADRON::loadRows(PanelGrid &grid)
{
    // With no database the list stays empty and no message is shown; a failed open shows the error
    // instead.
    db::Database *data = AppDb();
    if (!data)
        return;
    // The roll is read in the order of its list index; the name filter is matched here, in the
    // program, never in SQL.
    db::TableCursor rows(*data, QStringLiteral("PADRON"), QStringLiteral("IPADRONUS1"), true);
    const QStringList columns { QStringLiteral("PadronNro"), QStringLiteral("PadronNomCont"),
        QStringLiteral("PadronCuitCont"), QStringLiteral("PadronTipo") };
    rows.selectFields(columns);
    db::DbError error;
    if (!rows.open(&error)) {
        agents_support::showDbError(error);
        return;
    }
    const auto number = rows.field(columns[0]), nameField = rows.field(columns[1]),
               cuit = rows.field(columns[2]), type = rows.field(columns[3]);
    // The filter is trimmed and prefixed with '%' before conversion; an empty filter leaves just
    // '%', and when matchesEverything says the pattern matches any name, the per-row test is
    // skipped.
    const QString pattern = qv_stdfu_mod::LikeToPattern(QLatin1Char('%') + trimRight(m_filter));
    const bool everyName = text_match::matchesEverything(pattern);
    // One buffer is reused for every row; grid.add receives it with its count of 4.
    Variant row[4];
    for (; !rows.eof(); rows.moveNext()) {
        const QString name = trimRight(rows.text(nameField));
        if (!everyName && !text_match::matches(name, pattern, Qt::CaseInsensitive))
            continue;
        ++m_count;
        row[0] = rows.value(number);
        row[1] = name;
        row[2] = rows.loaded(cuit);
        row[3] = rows.value(type);
        // A refused add ends the walk early.
        if (!grid.add(row, 4))
            break;
    }
    // Any read error is reported after the loop, whether it ended at eof or by the break.
    record_access::reportReadError(rows.readError());
}

void WPADRON::reloadGrids()
{
    // After a change of the filter or of a taxpayer the same line stands where it stood; after
    // the other reloads the list starts at its first row.
    m_list->reloadKeepingLine(KeepPosition);
    // Reset so that only the reload right after a change or a filter edit keeps the line.
    KeepPosition = false;
    // Cleared first so that, when no row is read, the members hold zeros rather than the previous
    // row's values.
    clearGridRow();
    ReadGridRow();
}

// A row with fewer than four values leaves the members unchanged; numbers are narrowed to qint16.
void WPADRON::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    if (values.size() < 4)
        return;
    m_padronNro = qint16(values[0].toInt64());
    m_padronNomCont = values[1].toText();
    m_padronCuitCont = values[2].toCurrency();
    m_padronTipo = qint16(values[3].toInt64());
}

// The number and mode are captured by reference for WDATOSCONTRIB; the handlers pass mode 1 to
// add, 2 to change and 3 to delete.
void WPADRON::callDataForm(qint16 number, qint16 mode, bool keepPosition)
{
    callAndReturn([&] { WDATOSCONTRIB::QVObjDsp(number, mode); },
        keepPosition ? AfterCall::RefreshKeepingPosition : AfterCall::Refresh);
}

// The data form opens only when PTRAEULTPADRON_MOD::Execute succeeds, with the number it wrote.
void WPADRON::newTaxpayer()
{
    qint16 number = 0;
    if (PTRAEULTPADRON_MOD::Execute(number))
        callDataForm(number, 1, false);
}

// Rereads the current row so that the number is the highlighted one; the list keeps its line
// afterwards.
void WPADRON::changeTaxpayer()
{
    ReadGridRow();
    callDataForm(m_padronNro, 2, true);
}

// After a deletion the list reloads from its first row.
void WPADRON::deleteTaxpayer()
{
    ReadGridRow();
    callDataForm(m_padronNro, 3, false);
}

// The number goes back to the caller through params; requestExit then closes the panel.
void WPADRON::selectTaxpayer()
{
    ReadGridRow();
    params.PadronNro = m_padronNro;
    requestExit();
}

// Both names open the roll with selecting 0, so the select button is withheld.
void registerTaxpayerPanels()
{
    const auto browse = [] {
        qint16 number = 0;
        qint16 option = 0;
        WPADRON::QVObjDsp(number, option);
    };
    QV_DISP_MOD::registerOpener(QStringLiteral("WPADRON"), browse);
    QV_DISP_MOD::registerOpener(QStringLiteral("Id_contribuyentes"), browse);
}
