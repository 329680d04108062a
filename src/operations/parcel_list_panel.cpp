/*
 * Builds and fills the panel that lists a deed's parcel lines: the deed header, a read-only band
 * with the operation's code and description, the grid of lines, and below it the count and total
 * of their tax. buildList lays out the widgets and hands the grid a loader, and openBaseTables
 * opens the grid with the same column list. loadRows fills the rows from the edit draft,
 * re-reading the store first when m_listStored is set, and adds each line to Xson and Xtotal,
 * which onRefresh zeroes. gridRowRead takes the set and line of a grid row by their positions in
 * that column list.
 */
#include "operations/parcel_list_panel.h"

#include "platform/grid/datagrid.h"

#include <QLabel>
#include <QLineEdit>

using db::FieldType;
using deed_frame::GridColumn;
using deed_frame::lockControl;

namespace {

const QString Amount12 = QStringLiteral("########0.00;-#######0.00");

// The order here is the order of each grid row, and gridRowRead reads the set and line from
// positions 6 and 7, so both must change together. Only the date column's caption is passed in.
QList<GridColumn> parcelColumns(const QString &dateCaption)
{
    return {
        { "Agente", "MaeAgente", FieldType::Text, 78, 10, {}, false },
        { "Año Escritura", "PCabEsAno", FieldType::Integer, 86, 4, "###0;-##0", false },
        { "Bis", "PCabEsBis", FieldType::Integer, 29, 3, "##0;-#0", false },
        { "Nro Escritura", "PCabEsNro", FieldType::Long, 84, 6, "#####0;-####0", false },
        { "Protocolo", "PCabEsPro", FieldType::Text, 64, 1, {}, false },
        { "Sec Escritura", "PCabEsSec", FieldType::Integer, 86, 1, "0", false },
        { "PPad Nro", "PPadNro", FieldType::Integer, 64, 4, "###0;-##0", false },
        { "Linea", "PPadLin", FieldType::Integer, 41, 4, "###0;-##0", true },
        { "Cert Catastral", "PPadCert", FieldType::Long, 90, 8, "#######0;-######0", true },
        { dateCaption, "PPadFecReg", FieldType::Date, 96, 10, "dd/mm/yyyy", true },
        { "Letra", "PPadPadLet", FieldType::Text, 39, 1, {}, true },
        { "Reg", "PPadPadReg", FieldType::Integer, 33, 1, "0", true },
        { "Nro Padron", "PPadPadPad", FieldType::Long, 74, 6, "#####0;-####0", true },
        { "PH", "PPadPadPH", FieldType::Integer, 30, 3, "##0;-#0", true },
        { "Importe Calculado", "PPadImporte", FieldType::Currency, 115, 12, Amount12, true },
        { "%", "PPadParteInd", FieldType::Currency, 50, 6, "##0.00;-#0.00", true },
        { "Tipo", "PPadTInmue", FieldType::Text, 90, 2, {}, true },
        { "VIR", "PPadVIR", FieldType::Currency, 96, 12, Amount12, true },
        { "Valuacion Fiscal", "PPadValFis", FieldType::Currency, 103, 12, Amount12, true },
        { "Precio Convenido", "PPadPrecCon", FieldType::Currency, 110, 12, Amount12, true },
    };
}

} // namespace

ParcelListPanel::ParcelListPanel(const QString &name, QWidget *parent)
    : DeedPanelBase(name, parent)
{ }

ParcelListPanel::~ParcelListPanel() = default;

void ParcelListPanel::buildList(const QString &dateCaption)
{
    addDeedHeader(deed, { 150, 120, 10320, 540 });

    const QColor steel(150, 180, 211);
    addBand(QStringLiteral("Rect2"), steel, 150, 750, 10320, 720);
    addLabel(QStringLiteral("lbl14"), QStringLiteral("Tipo Operación"), 300, 960, 0, 0,
        QStringLiteral("font-weight: bold;"));
    auto *code
        = numberField(QStringLiteral("edtQVVOperanro"), 4, &OperaNro, QStringLiteral("###0;-##0"));
    place(code, 2100, 915, 700, 330);
    auto *descrip
        = textField(QStringLiteral("edtQVVOperadescrip2"), 100, &OperaDescrip, QStringLiteral(">"));
    place(descrip, 2950, 825, 7400, 540);

    // The lower band's height is ListBottom less its top, so it always ends at ListBottom.
    addBand(QStringLiteral("Rect3"), steel, 150, 1560, 10320, ListBottom - 1560);
    addLabel(QStringLiteral("lbl15"), QStringLiteral("Partida Inmobiliaria"), 3900, 1600, 0, 0,
        QStringLiteral("color: white; font-weight: bold; font-size: 14pt;"));
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS17gs"));
    place(m_grid, 300, 2050, 10020, 2600);
    addLabel(QStringLiteral("lblCantidad"), QStringLiteral("Cantidad:"), 300, 4780, 0, 0,
        QStringLiteral("font-weight: bold;"));
    auto *count = numberField(QStringLiteral("edtQVVXson"), 4, &Xson, QStringLiteral("###0;-##0"));
    place(count, 1400, 4740, 700, 330);
    addLabel(QStringLiteral("lblTotal"), QStringLiteral("Importe Total:"), 2400, 4780, 0, 0,
        QStringLiteral("font-weight: bold;"));
    auto *total = moneyField(QStringLiteral("edtQVVXtotal"), 12, &Xtotal, 12, 2, Amount12);
    place(total, 3900, 4740, 1800, 330);

    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::TypeWriter);
    // The four summary fields are locked, never take focus and use a fixed-pitch font. The
    // typewriter hint picks another fixed-pitch face when that one is missing.
    for (QLineEdit *e : { code, descrip, count, total }) {
        lockControl(e, true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setFont(courier);
    }

    m_columns = parcelColumns(dateCaption);
    m_panelGrid = new PanelGrid(this, m_grid, gridColumns(m_columns));
    m_panelGrid->setLoader([this](PanelGrid &g) { loadRows(g); });
}

bool ParcelListPanel::openBaseTables()
{
    return openGrid(m_panelGrid, m_columns);
}

void ParcelListPanel::onRefresh()
{
    // loadRows only adds onto these, so they start again from zero here.
    Xson = 0;
    Xtotal = Currency();
    display();
}

void ParcelListPanel::loadRows(PanelGrid &g)
{
    // When reading the store fails, nothing is listed and nothing is redisplayed. Without
    // m_listStored, the draft is listed as it stands, such as lines that an operation being
    // entered took.
    if (m_listStored) {
        deed_parcels::Stored stored;
        if (!deed_parcels::read(deed, stored))
            return;
        m_draft.reset(stored);
    }
    for (const deed_parcels::Parcel &p : m_draft.parcels()) {
        const PGRABADATOSPADRON_MOD::ParcelLine &l = p.values;
        const QHash<QString, Variant> values {
            { QStringLiteral("MaeAgente"), deed.MaeAgente },
            { QStringLiteral("PCabEsAno"), Variant::integer(deed.PCabEsAno) },
            { QStringLiteral("PCabEsBis"), Variant::integer(deed.PCabEsBis) },
            { QStringLiteral("PCabEsNro"), Variant::longValue(deed.PCabEsNro) },
            { QStringLiteral("PCabEsPro"), deed.PCabEsPro },
            { QStringLiteral("PCabEsSec"), Variant::integer(deed.PCabEsSec) },
            { QStringLiteral("PPadNro"), Variant::integer(p.PPadNro) },
            { QStringLiteral("PPadLin"), Variant::integer(p.PPadLin) },
            { QStringLiteral("PPadCert"), Variant::longValue(l.PPadCert) },
            { QStringLiteral("PPadFecReg"), l.PPadFecReg },
            { QStringLiteral("PPadPadLet"), l.PPadPadLet },
            { QStringLiteral("PPadPadReg"), Variant::integer(l.PPadPadReg) },
            { QStringLiteral("PPadPadPad"), Variant::longValue(l.PPadPadPad) },
            { QStringLiteral("PPadPadPH"), Variant::integer(l.PPadPadPH) },
            { QStringLiteral("PPadImporte"), l.PPadImporte },
            { QStringLiteral("PPadParteInd"), l.PPadParteInd },
            { QStringLiteral("PPadTInmue"), l.PPadTInmue },
            { QStringLiteral("PPadVIR"), l.PPadVIR },
            { QStringLiteral("PPadValFis"), l.PPadValFis },
            { QStringLiteral("PPadPrecCon"), l.PPadPrecCon },
        };
        QList<Variant> row;
        // Values are looked up by field name, so each row follows the column list's order whatever
        // order the hash holds them in. A column with no value gets an empty Variant.
        for (const GridColumn &col : std::as_const(m_columns))
            row << values.value(col.field);
        // When the grid refuses a row, loading stops, and the count and total cover only the rows
        // added.
        if (!g.add(row))
            break;
        ++Xson;
        Xtotal += l.PPadImporte;
    }
    display();
}

void ParcelListPanel::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    // A row shorter than eight values leaves both the set and the line at 0.
    if (values.size() < 8) {
        PPadNro = 0;
        PPadLin = 0;
        return;
    }
    // Columns 6 and 7 are PPadNro and PPadLin in parcelColumns, and their values are narrowed to
    // qint16.
    PPadNro = qint16(values[6].toInt64());
    PPadLin = qint16(values[7].toInt64());
}
