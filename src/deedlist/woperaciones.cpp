#include "deedlist/woperaciones.h"

#include "deedlist/deedlist_links.h"
#include "deeds/deed_store.h"
#include "deeds/pactivaescritura_mod.h"
#include "frame/mainform.h"
#include "frame/panelgrid.h"
#include "platform/grid/datagrid.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"
#include "runtime/fields/qv_axfun_forms.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>
#include <type_traits>

namespace {

using deedlist::ListedDeed;

const QString CountPicture = QStringLiteral("#####0;-####0");
const QString AmountPicture = QStringLiteral("######0.00;-#####0.00");
const QString DatePicture = QStringLiteral("dd/mm/yyyy");

// The form was laid out in twips; 15 make a pixel at 96 dpi.
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

using ColumnSpec = PanelGrid::ColumnSpec;

// The list's columns in the order of the work table's fields; sizes in twips.
const ColumnSpec Columns[] = {
    { "Agente", "MaeAgente", db::FieldType::Text, 10, 1170, false, "", 10 },
    { "Protoc", "PCabEsPro", db::FieldType::Text, 1, 720, true, "", 1 },
    { "Escritura", "PCabEsNro", db::FieldType::Long, 0, 975, true, "#####0;-####0", 6 },
    { "Año", "PCabEsAno", db::FieldType::Integer, 0, 750, true, "###0;-##0", 4 },
    { "Bis", "PCabEsBis", db::FieldType::Integer, 0, 450, true, "##0;-#0", 3 },
    { "Sec", "PCabEsSec", db::FieldType::Integer, 0, 540, true, "0", 1 },
    { "Fecha", "PCabFecha", db::FieldType::Date, 0, 1170, true, "dd/mm/yyyy", 10 },
    { "Padron Nro", "PCabPadNro", db::FieldType::Integer, 0, 1110, false, "###0;-##0", 4 },
    { "Cant Oper", "PCabCantOper", db::FieldType::Integer, 0, 1005, true, "###0;-##0", 4 },
    { "Total Sellado", "PCabTotalSel", db::FieldType::Currency, 0, 1275, true,
        "######0.00;-#####0.00", 10 },
    { "Nombre", "PCabPadNom", db::FieldType::Text, 40, 4320, true, "", 40 },
    { "Cuit", "PCabPadCuit", db::FieldType::Currency, 0, 1485, true, "##########0;-#########0",
        11 },
    { "Nro Cons", "PCabNroCons", db::FieldType::Long, 0, 930, true, "#####0;-####0", 6 },
    { "Año Cons", "PCabAnoCons", db::FieldType::Integer, 0, 960, true, "###0;-##0", 4 },
    { "Boleta", "PCabBoleta", db::FieldType::Long, 0, 810, true, "#####0;-####0", 6 },
    { "Fecha Pago", "PCabBolFPago", db::FieldType::Date, 0, 1770, true, "dd/mm/yyyy", 10 },
    { "Fecha Graba", "PCabFecGraba", db::FieldType::Date, 0, 1245, true, "dd/mm/yyyy", 10 },
    { "Mes", "PCabMes", db::FieldType::Integer, 0, 495, true, "#0;-0", 2 },
    { "Año", "PCabAno", db::FieldType::Integer, 0, 585, true, "###0;-##0", 4 },
    { "Impreso", "PCabImpreso", db::FieldType::Integer, 0, 810, true, "0", 1 },
    { "Anula", "PCabAnula", db::FieldType::Text, 1, 630, true, "", 1 },
    { "Año DDJJ", "DecAno", db::FieldType::Integer, 0, 990, false, "###0;-##0", 4 },
    { "Mes DDJJ", "DecMes", db::FieldType::Integer, 0, 1005, false, "#0;-0", 2 },
    { "Secuencia DDJJ", "DecSec", db::FieldType::Integer, 0, 1560, false, "0", 1 },
    { "Nro Liq", "PCabBolNLiq", db::FieldType::Long, 0, 1305, true, "#####0;-####0", 6 },
    { "Año Liq", "PCabBolALiq", db::FieldType::Integer, 0, 1395, true, "###0;-##0", 4 },
};
static_assert(std::size(Columns) == ListedDeed::FieldCount);

// The "Sec" column and the hidden ones keep the grid's own colours.
bool styledColumn(int column)
{
    return column != 0 && column != 5 && column != 7;
}

// Fields made by the frame come with a fixed width: the form's own size wins.
void place(QWidget *w, const QRect &r)
{
    w->setFixedSize(r.size());
    w->move(r.topLeft());
}

QLabel *label(QWidget *parent, const QString &text, int left, int top, bool bold = true)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    l->adjustSize();
    l->move(px(left), px(top));
    return l;
}

QFrame *band(QWidget *parent, const QRect &r, const QColor &fill, const QColor &border = {})
{
    auto *b = new QFrame(parent);
    b->setGeometry(r);
    QString sheet = QStringLiteral("QFrame { background-color: %1;").arg(fill.name());
    sheet += border.isValid() ? QStringLiteral(" border: 1px solid %1; }").arg(border.name())
                              : QStringLiteral(" border: none; }");
    b->setStyleSheet(sheet);
    return b;
}

} // namespace

WOPERACIONES::WOPERACIONES()
    : ParamPanel(QStringLiteral("WOPERACIONES"), Menu::None, true)
{
    setWindowTitle(QStringLiteral("Percepciones"));
    // Client area 11940 x 6855 twips.
    setFixedSize(px(11940), px(6855));

    label(this, QStringLiteral("Agente"), 300, 300);
    m_agent = new QComboBox(this);
    m_agent->setObjectName(QStringLiteral("dynQVVMaeagente"));
    m_agent->setGeometry(twipsRect(1095, 240, 4590, 330));
    m_agent->setEnabled(false);

    auto *periodFrame = new QFrame(this);
    periodFrame->setFrameShape(QFrame::StyledPanel);
    periodFrame->setGeometry(twipsRect(5970, 150, 2460, 495));
    label(this, QStringLiteral("Periodo"), 6150, 300);
    m_periodEdit = textField(QStringLiteral("edtQVVPeriodo"), 9, &m_periodo);
    m_periodEdit->setReadOnly(true);
    place(m_periodEdit, twipsRect(6960, 255, 1095, 330));

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS10gs"));
    m_grid->setGeometry(twipsRect(270, 780, 10500, 4350));

    band(this, twipsRect(10980, 885, 780, 5775), QColor(195, 195, 195), QColor(96, 96, 96));
    const auto button = [this](const char *name, const QRect &geometry, Action action) {
        QPushButton *b = addButton(QString::fromLatin1(name), std::move(action));
        b->setGeometry(geometry);
        // A picture wider than the square button (the close picture) is shown whole, smaller.
        const int room = geometry.width() - 8;
        if (!b->icon().isNull() && b->iconSize().width() > room)
            b->setIconSize(b->iconSize().scaled(room, room, Qt::KeepAspectRatio));
        return b;
    };
    button("Btn_nuevaop", twipsRect(11055, 945, 645, 645),
        { .handler = [this] { newDeed(); },
            .picture = QStringLiteral(".\\Nuevo1.bmp"),
            .text = QStringLiteral("Nueva"),
            .toolTip = QStringLiteral("Nueva Escritura") });
    button("Btn_modifica", twipsRect(11055, 1620, 645, 645),
        { .handler = [this] { modifyDeed(); },
            .picture = QStringLiteral(".\\Modificar2.jpg"),
            .text = QStringLiteral("Modif."),
            .toolTip = QStringLiteral("Modifica Escritura") });
    button("Btn_emision", twipsRect(11055, 2295, 660, 660),
        { .handler = [this] { printCertificate(); },
            .picture = QStringLiteral(".\\Imprimir1.bmp"),
            .text = QStringLiteral("Const."),
            .toolTip = QStringLiteral("Imprime Constancia") });
    button("Btn_pago", twipsRect(11055, 2985, 660, 660),
        { .handler = [this] { advancePayments(); },
            .picture = QStringLiteral(".\\Pago.jpg"),
            .text = QStringLiteral("Pago"),
            .toolTip = QStringLiteral("Genera Boleta de Pago") });
    button("Btn_cancel", twipsRect(11055, 3690, 645, 645), cancelAction());
    button("Btn_activa", twipsRect(11010, 4590, 735, 645),
        { .handler = [this] { reactivateDeed(); },
            .text = QStringLiteral("Activa"),
            .toolTip = QStringLiteral("Activa Escritura Sin Efecto") });

    // The totals: a blue header band, two grey rows, two lines between the columns.
    band(this, twipsRect(270, 5265, 6945, 465), QColor(78, 143, 243));
    band(this, twipsRect(270, 5715, 6945, 450), QColor(224, 224, 224));
    band(this, twipsRect(270, 6165, 6945, 450), QColor(224, 224, 224));
    for (QLabel *l : { label(this, QStringLiteral("Totales"), 1065, 5370),
             label(this, QStringLiteral("Cantidad"), 3210, 5370),
             label(this, QStringLiteral("Importe Total"), 5355, 5370) })
        l->setStyleSheet(QStringLiteral("color: white;"));
    band(this, twipsRect(2460, 5265, 15, 1350), Qt::black);
    band(this, twipsRect(4650, 5265, 15, 1350), Qt::black);
    label(this, QStringLiteral("Percepciones"), 660, 5820);
    label(this, QStringLiteral("Pago Anticipado"), 660, 6270);

    const QFont fixed(QStringLiteral("Courier New"), 9);
    const auto total
        = [&](const char *name, int left, int top, int width, int chars, auto *var) -> QLineEdit * {
        QLineEdit *e = nullptr;
        if constexpr (std::is_same_v<std::remove_pointer_t<decltype(var)>, Currency>)
            e = moneyField(QString::fromLatin1(name), chars, var, chars, 2, AmountPicture);
        else
            e = numberField(QString::fromLatin1(name), chars, var, CountPicture);
        e->setReadOnly(true);
        e->setFont(fixed);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(e, twipsRect(left, top, width, 330));
        return e;
    };
    total("edtQVVXperce", 3210, 5775, 1100, 6, &m_totals.Xperce);
    total("edtQVVPcabtotalsel", 5325, 5775, 1500, 10, &m_totals.PCabTotalSel);
    total("edtQVVXpagos", 3210, 6225, 1100, 6, &m_totals.Xpagos);
    total("edtQVVXtotalpago", 5325, 6225, 1500, 10, &m_totals.Xtotalpago);

    // The legend: the back colours of the row styles.
    const struct
    {
        deedlist::RowStyle style;
        int top;
        const char *text;
    } legend[] = {
        { deedlist::RowStyle::SlipPaid, 5265, "Pago Anticipado con Fecha Pago" },
        { deedlist::RowStyle::SlipUnpaid, 5775, "Pago Anticipado sin Fecha Pago" },
        { deedlist::RowStyle::Annulled, 6285, "Escritura sin Efecto" },
    };
    for (const auto &l : legend) {
        band(this, twipsRect(7320, l.top, 465, 345),
            colorFromRgbLong(deedlist::styleColours(l.style).backRgb));
        QLabel *text = label(this, QString::fromUtf8(l.text), 7890, l.top + 30);
        // The legend fits between the totals and the buttons.
        QFont f = text->font();
        f.setPointSizeF(f.pointSizeF() * 0.9);
        text->setFont(f);
        text->adjustSize();
    }

    m_list = new PanelGrid(this, m_grid, PanelGrid::columns(Columns));
    m_list->setLoader([this](PanelGrid &g) { loadRows(g); });
}

int WOPERACIONES::QVObjDsp(qint16 &frAV10Forma, QString &frAV11Maeage, qint16 &frAV12Decano,
    qint16 &frAV13Decmes, qint16 &frAV14Decsec)
{
    WOPERACIONESParams p { frAV10Forma, frAV11Maeage, frAV12Decano, frAV13Decmes, frAV14Decsec };
    const int r = QVObjDsp(p);
    frAV10Forma = p.frAV10Forma;
    frAV11Maeage = p.frAV11Maeage;
    frAV12Decano = p.frAV12Decano;
    frAV13Decmes = p.frAV13Decmes;
    frAV14Decsec = p.frAV14Decsec;
    return r;
}

void WOPERACIONES::initAll()
{
    m_declaration = {};
    m_periodo.clear();
    m_dueDate = EmptyDate;
    m_totals = {};
    m_current = {};
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

bool WOPERACIONES::openBaseTables()
{
    m_declaration
        = { params.frAV11Maeage, params.frAV12Decano, params.frAV13Decmes, params.frAV14Decsec };
    if (!m_list->create())
        return false;
    for (int c = 0; c < ListedDeed::FieldCount; ++c) {
        m_grid->setColumnWidth(c, px(Columns[c].size));
        m_grid->setColumnHidden(c, !Columns[c].shown);
    }
    // The columns keep their widths: the list scrolls sideways.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    connect(m_grid, &DataGrid::rowLoaded, this, &WOPERACIONES::applyRowStyles);
    addGrid(m_list);
    return true;
}

void WOPERACIONES::onStart()
{
    if (db::Database *data = AppDb()) {
        m_agents.FillFromTable(m_agent, data, QStringLiteral("MAESTRO"),
            QStringLiteral("MaeAgente"), QStringLiteral("MaeNombre"));
        db::DbError error;
        if (!deedlist::readDueDate(*data, m_declaration, &m_dueDate, &error))
            deed_store::showError(error);
    }
    m_agents.SetIdx(trimRight(m_declaration.MaeAgente));
    m_periodo = deedlist::periodText(m_declaration);
}

void WOPERACIONES::onRefresh()
{
    m_totals = {};
}

void WOPERACIONES::loadRows(PanelGrid &g)
{
    db::Database *data = AppDb();
    if (!data)
        return;
    db::DbError error;
    GridRows::FromCursor columns[ListedDeed::FieldCount];
    const bool read = deedlist::readDeeds(
        *data, m_declaration,
        [&](const db::TableCursor &deed, const db::TableCursor::Field *fields) {
            m_totals.count(deed, fields);
            for (int c = 0; c < ListedDeed::FieldCount; ++c)
                columns[c].field = fields[c];
            return g.add(deed, columns, ListedDeed::FieldCount);
        },
        &error);
    if (!read)
        deed_store::showError(error);
}

void WOPERACIONES::reloadGrids()
{
    // A reload after a modification stands on the same line at the same height; one after a new
    // deed or a reactivation, or one whose line is gone, on the first line.
    const bool keep = KeepPosition;
    const int oldRow = m_grid->currentRow();
    const int oldTop = oldRow >= 0 ? m_grid->rowTop(oldRow) : -1;
    m_totals = {};
    m_list->reload(true);
    if (keep && oldRow >= 0 && oldRow < m_list->rowCount())
        m_grid->gotoBookmark(oldRow, oldTop);
    KeepPosition = false;
    m_current = {};
    ReadGridRow();
}

void WOPERACIONES::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    if (values.size() >= ListedDeed::FieldCount)
        m_current = ListedDeed::fromValues(values);
}

void WOPERACIONES::writeGridRow()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    ListedDeed shown = m_current;
    shown.MaeAgente = trimRight(shown.MaeAgente).toUpper();
    shown.PCabEsPro = trimRight(shown.PCabEsPro);
    shown.PCabPadNom = trimRight(shown.PCabPadNom);
    shown.PCabAnula = trimRight(shown.PCabAnula);
    m_list->setCurrentValues(shown.values());
    paintRow(row, deedlist::rowStyle(shown));
}

void WOPERACIONES::redrawCurrent()
{
    writeGridRow();
    m_grid->viewport()->update();
    display();
}

void WOPERACIONES::applyRowStyles(int row)
{
    if (row < 0 || row >= m_list->rowCount())
        return;
    const Variant payment = m_list->value(row, 15);
    paintRow(row,
        deedlist::rowStyle(m_list->value(row, 20).toText(),
            qint32(m_list->value(row, 14).toInt64()),
            payment.isNull() ? EmptyDate : payment.toDate()));
}

void WOPERACIONES::paintRow(int row, deedlist::RowStyle style)
{
    const deedlist::StyleColours colours = deedlist::styleColours(style);
    for (int c = 0; c < ListedDeed::FieldCount; ++c) {
        if (!styledColumn(c))
            continue;
        if (style == deedlist::RowStyle::None)
            m_grid->applyCellStyle(row, c, QString());
        else
            QV_AXFUN::SetCellColors(
                m_grid, c, colours.fore, colours.back, colours.foreRgb, colours.backRgb, row);
    }
}

void WOPERACIONES::unloadPanel()
{
    // The declaration's figures follow its deeds as they are now, whatever closed the list.
    if (const auto &recompute = deedlist::links().recomputeDeclaration)
        recompute(m_declaration.MaeAgente, m_declaration.DecAno, m_declaration.DecMes,
            m_declaration.DecSec);
    if (MainForm *main = MainForm::instance())
        main->clearStatusTexts();
    WorkPanel::unloadPanel();
}

namespace {

bool unavailable(bool missing)
{
    if (missing)
        messages::show(QStringLiteral("Opcion no disponible"));
    return missing;
}

} // namespace

void WOPERACIONES::newDeed()
{
    ReadGridRow();
    callAndReturn(
        [this] {
            const auto &open = deedlist::links().newDeed;
            if (unavailable(!open))
                return;
            QString agent = m_declaration.MaeAgente;
            qint16 year = m_declaration.DecAno;
            qint16 month = m_declaration.DecMes;
            qint16 sequence = m_declaration.DecSec;
            open(agent, year, month, sequence);
        },
        AfterCall::Refresh);
}

void WOPERACIONES::modifyDeed()
{
    ReadGridRow();
    if (!m_current.PCabBolFPago.isEmpty()) {
        messages::info(QStringLiteral("Ya tiene Cargado un Pago Anticipado. No puede Modificar"));
        redrawCurrent();
        return;
    }
    // Without a line there is no deed to modify.
    if (m_list->currentRow() < 0) {
        redrawCurrent();
        return;
    }
    callAndReturn(
        [this] {
            const auto &open = deedlist::links().modifyDeed;
            if (unavailable(!open))
                return;
            ListedDeed d = m_current;
            open(d.MaeAgente, d.PCabEsAno, d.PCabEsBis, d.PCabEsNro, d.PCabEsPro, d.PCabEsSec,
                d.DecAno, d.DecMes, d.DecSec);
        },
        AfterCall::RefreshKeepingPosition);
}

void WOPERACIONES::printCertificate()
{
    ReadGridRow();
    if (m_current.PCabAnoCons <= 0) {
        messages::info(QStringLiteral("No Imprime Constancia"));
        redrawCurrent();
        return;
    }
    const deedlist::DeedListLinks &calls = deedlist::links();
    if (unavailable(!calls.printCertificate)) {
        redrawCurrent();
        return;
    }
    ListedDeed d = m_current;
    bool produced = false;
    callProcedure([&] {
        produced = calls.printCertificate(d.MaeAgente, d.PCabNroCons, d.PCabAnoCons, d.PCabEsSec);
    });
    // Only a certificate that reached its destination makes the next one a reprint.
    if (produced && calls.markCertificatePrinted) {
        const ListedDeed k = m_current;
        callProcedure([&] {
            calls.markCertificatePrinted(
                k.MaeAgente, k.PCabEsAno, k.PCabEsBis, k.PCabEsNro, k.PCabEsPro, k.PCabEsSec);
        });
    }
    refresh(true);
}

void WOPERACIONES::advancePayments()
{
    ReadGridRow();
    if (m_current.PCabTotalSel <= Currency()) {
        redrawCurrent();
        return;
    }
    callAndReturn(
        [this] {
            const auto &open = deedlist::links().advancePayments;
            if (unavailable(!open))
                return;
            ListedDeed d = m_current;
            Date due = m_dueDate;
            open(d.MaeAgente, d.PCabEsAno, d.PCabEsBis, d.PCabEsNro, d.PCabEsPro, d.PCabEsSec, due,
                d.PCabBoleta, d.PCabTotalSel, d.PCabBolFPago);
        },
        AfterCall::RefreshKeepingPosition);
}

void WOPERACIONES::reactivateDeed()
{
    ReadGridRow();
    if (trimRight(m_current.PCabAnula) != QLatin1String("S")
        || !messages::askYesNo(
            QStringLiteral("Esta por dejar Activar una Escritura Sin Efecto!. Confirma?"))) {
        redrawCurrent();
        return;
    }
    const ListedDeed d = m_current;
    callProcedure([&] {
        PACTIVAESCRITURA_MOD::Execute(
            d.MaeAgente, d.PCabEsAno, d.PCabEsBis, d.PCabEsNro, d.PCabEsPro, d.PCabEsSec);
    });
    refresh(false);
}
