#include "declarations/wdeclaracionmensual.h"

#include "declarations/declaration_store.h"
#include "declarations/pactualdeclara_mod.h"
#include "declarations/pchequearectif_mod.h"
#include "declarations/peliminaddjj_mod.h"
#include "declarations/pmarcapresen_mod.h"
#include "declarations/rdetalle_mod.h"
#include "declarations/square_button.h"
#include "declarations/wnuevadecla.h"
#include "deedlist/deedlist_links.h"
#include "deeds/deed_store.h"
#include "frame/panelgrid.h"
#include "platform/db/table_cursor.h"
#include "platform/grid/datagrid.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"
#include "runtime/grids/work_table_model.h"
#include "runtime/settings/clsqvshell.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace declarations {

PresentationLinks &presentationLinks()
{
    static PresentationLinks links;
    return links;
}

} // namespace declarations

namespace {

const QString AmountPicture = QStringLiteral("######0.00;-#####0.00");
const QString CounterPicture = QStringLiteral("##0;-#0");
constexpr int PresentedColumn = 4;
constexpr int PeriodColumn = 5;

using ColumnSpec = PanelGrid::ColumnSpec;

// The grid's columns in the order of the work table's fields; sizes in pixels.
const ColumnSpec Columns[] = {
    { "Agente", "MaeAgente", db::FieldType::Text, 10, 78, false, "", 10 },
    { "Año DDJJ", "DecAno", db::FieldType::Integer, 0, 66, false, "###0;-##0", 4 },
    { "Mes DDJJ", "DecMes", db::FieldType::Integer, 0, 67, false, "#0;-0", 2 },
    { "Secuencia DDJJ", "DecSec", db::FieldType::Integer, 0, 104, false, "0", 1 },
    { "P", "Decpresentada", db::FieldType::Integer, 0, 25, true, "", 1 },
    { "Periodo", "Periodo", db::FieldType::Text, 9, 71, true, "", 9 },
    { "Total Percibido", "DecTotalPercibido", db::FieldType::Currency, 0, 96, true,
        "######0.00;-#####0.00", 10 },
    { "Pagos Anticipados", "DecPagosAdelan", db::FieldType::Currency, 0, 119, true,
        "######0.00;-#####0.00", 10 },
    { "Monto Pagado", "DecMontoPagado", db::FieldType::Currency, 0, 92, false,
        "######0.00;-#####0.00", 10 },
    { "Monto a Pagar", "DecMontoDepositar", db::FieldType::Currency, 0, 103, true,
        "######0.00;-#####0.00", 10 },
    { "Cant Escrituras", "DecCantEsc", db::FieldType::Long, 0, 96, true, "#####0;-####0", 6 },
    { "Cant Esc Desistidas", "DecCantEscAnu", db::FieldType::Integer, 0, 117, true, "###0;-##0",
        4 },
    { "Cons Emitidas", "DecConsEmitidas", db::FieldType::Integer, 0, 89, true, "###0;-##0", 4 },
    { "Cons Anuladas", "DecConsAnuladas", db::FieldType::Integer, 0, 94, false, "###0;-##0", 4 },
    { "Cant Pagos Adelantados", "DecCantPagosAdelan", db::FieldType::Integer, 0, 149, true,
        "###0;-##0", 4 },
    { "Esc Nro Primer", "DecEscNroP", db::FieldType::Long, 0, 94, true, "#####0;-####0", 6 },
    { "Esc Nro Ultimo", "DecEscNroU", db::FieldType::Long, 0, 94, true, "#####0;-####0", 6 },
    { "Nro Cons Primer", "DecNroConsP", db::FieldType::Long, 0, 101, true, "#####0;-####0", 6 },
    { "Nro Cons Ultimo", "DecNroConsU", db::FieldType::Long, 0, 101, true, "#####0;-####0", 6 },
};
constexpr int ColumnCount = int(std::size(Columns));

// The form's own size and place win over what the frame gives a field.
void place(QWidget *w, int left, int top, int width, int height)
{
    w->setFixedSize(width, height);
    w->move(left, top);
}

QLabel *label(QWidget *parent, const QString &text, int left, int top, const QString &colour = {})
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    if (!colour.isEmpty())
        l->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    l->adjustSize();
    l->move(left, top);
    return l;
}

void band(QWidget *parent, int left, int top, int width, int height, const QString &colour)
{
    auto *b = new QFrame(parent);
    b->setGeometry(left, top, width, height);
    b->setStyleSheet(QStringLiteral("QFrame { background-color: %1; border: none; }").arg(colour));
}

void lock(QLineEdit *edit)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
}

// The declaration's amount to deposit as stored now; false when the row is gone or unreadable.
bool storedAmount(const declaration_store::DeclarationKey &key, Currency *amount)
{
    db::Database *data = AppDb();
    if (!data)
        return false;
    db::TableCursor declara(*data, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"), true);
    db::DbError error;
    if (!declara.open(&error)) {
        deed_store::showError(error);
        return false;
    }
    bool found = declara.seek(db::TableCursor::Seek::Equal, key.indexValues());
    if (found)
        *amount = declara.currency(QStringLiteral("DecMontoDepositar"));
    if (!deed_store::readOk(declara, &error)) {
        deed_store::showError(error);
        found = false;
    }
    data->freeLocks();
    return found;
}

} // namespace

QList<Variant> WDECLARACIONMENSUAL::Row::values() const
{
    return { MaeAgente, Variant::integer(DecAno), Variant::integer(DecMes),
        Variant::integer(DecSec), Variant::integer(DecPresentada), Periodo, DecTotalPercibido,
        DecPagosAdelan, DecMontoPagado, DecMontoDepositar, Variant::longValue(DecCantEsc),
        Variant::integer(DecCantEscAnu), Variant::integer(DecConsEmitidas),
        Variant::integer(DecConsAnuladas), Variant::integer(DecCantPagosAdelan),
        Variant::longValue(DecEscNroP), Variant::longValue(DecEscNroU),
        Variant::longValue(DecNroConsP), Variant::longValue(DecNroConsU) };
}

WDECLARACIONMENSUAL::Row WDECLARACIONMENSUAL::Row::fromValues(const QList<Variant> &v)
{
    Row r;
    if (v.size() < ColumnCount)
        return r;
    const auto i16 = [&v](int c) { return qint16(v[c].isNull() ? 0 : v[c].toInt64()); };
    const auto i32 = [&v](int c) { return qint32(v[c].isNull() ? 0 : v[c].toInt64()); };
    const auto money = [&v](int c) { return v[c].isNull() ? Currency() : v[c].toCurrency(); };
    r.MaeAgente = v[0].toText();
    r.DecAno = i16(1);
    r.DecMes = i16(2);
    r.DecSec = i16(3);
    r.DecPresentada = i16(4);
    r.Periodo = v[5].toText();
    r.DecTotalPercibido = money(6);
    r.DecPagosAdelan = money(7);
    r.DecMontoPagado = money(8);
    r.DecMontoDepositar = money(9);
    r.DecCantEsc = i32(10);
    r.DecCantEscAnu = i16(11);
    r.DecConsEmitidas = i16(12);
    r.DecConsAnuladas = i16(13);
    r.DecCantPagosAdelan = i16(14);
    r.DecEscNroP = i32(15);
    r.DecEscNroU = i32(16);
    r.DecNroConsP = i32(17);
    r.DecNroConsU = i32(18);
    return r;
}

WDECLARACIONMENSUAL::WDECLARACIONMENSUAL()
    : ParamPanel(QStringLiteral("WDECLARACIONMENSUAL"), Menu::None, true)
{
    setWindowTitle(QStringLiteral("Declaración Mensual"));

    // The form's places, moved on where a caption in this desktop's font needs more room.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const auto after = [&metrics](int x, const QString &caption) {
        return x + metrics.horizontalAdvance(caption) + 8;
    };
    const int comboX = std::max(74, after(22, QStringLiteral("Agente")));
    const int numberX = std::max(403, comboX + 306 + 20);
    const int codeX = std::max(489, after(numberX, QStringLiteral("Nro. Agente")));
    const int checkX = std::max(594, codeX + 80 + 22);
    const int yearX = std::max(708, after(checkX + 20, QStringLiteral("Filtro por Año")));
    const int totalX = std::max(132, after(26, QStringLiteral("Total Generadas")));
    const int markX = std::max(296, totalX + 44 + 24);
    const int presentedX = after(markX, QStringLiteral("( P )")) - 4;
    const int presentedBoxX = std::max(413, after(presentedX, QStringLiteral("Presentadas")));
    const int amountX = std::max(566, presentedBoxX + 44 + 24);
    const int amountBoxX = std::max(662, after(amountX, QStringLiteral("Monto a Pagar")));
    const int gridRight = std::max({ 754, yearX + 42, amountBoxX + 86 });
    m_buttonsX = gridRight + 11;
    setFixedSize(gridRight + 65, 379);

    band(this, 12, 6, codeX + 88 - 12, 36, QStringLiteral("palette(button)"));
    band(this, checkX - 8, 6, yearX + 50 - checkX, 36, QStringLiteral("#c0ffff"));
    band(this, 8, 47, gridRight - 4, 297, QStringLiteral("#96b4d3"));
    band(this, gridRight + 6, 44, 54, 285, QStringLiteral("#c3c3c3"));
    band(this, 18, 339, totalX + 52 - 18, 30, QStringLiteral("#c0ffff"));
    band(this, markX - 6, 339, presentedBoxX + 52 - markX + 6, 30, QStringLiteral("#c0ffff"));
    band(this, amountX - 8, 339, amountBoxX + 94 - amountX + 8, 30, QStringLiteral("#c0ffff"));

    label(this, QStringLiteral("Agente"), 22, 17);
    m_agent = new QComboBox(this);
    m_agent->setObjectName(QStringLiteral("dynQVVMaeagente"));
    place(m_agent, comboX, 13, 306, 22);
    connect(m_agent, &QComboBox::activated, this, [this] { guarded([this] { agentChosen(); }); });

    label(this, QStringLiteral("Nro. Agente"), numberX, 17);
    m_agentCode
        = textField(QStringLiteral("edtQVVMaeagente2"), 10, &Maeagente2, QStringLiteral(">"));
    lock(m_agentCode);
    place(m_agentCode, codeX, 13, 80, 22);

    m_filter = new QCheckBox(this);
    m_filter->setObjectName(QStringLiteral("chkQVVXfiltro"));
    m_filter->move(checkX, 16);
    connect(m_filter, &QCheckBox::toggled, this, &WDECLARACIONMENSUAL::filterToggled);
    label(this, QStringLiteral("Filtro por Año"), checkX + 20, 17);
    auto *year = new QLineEdit(this);
    year->setObjectName(QStringLiteral("edtQVVXano"));
    year->setMaxLength(4);
    year->setAlignment(Qt::AlignRight);
    place(year, yearX, 13, 42, 22);
    bindInteger(year, &Xano, 4, QStringLiteral("###0;-##0"), true);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS17gs"));
    m_grid->setGeometry(12, 51, gridRight - 12, 289);
    m_grid->installEventFilter(this);
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == PresentedColumn)
            guarded([this] { togglePresented(); });
    });

    const auto button = [this](const char *name, int left, int top, int size, Action action) {
        QPushButton *b = addButton(QString::fromLatin1(name), std::move(action));
        declarations::makeSquare(b, size);
        b->move(m_buttonsX + left - 765, top);
        return b;
    };
    button("Btn_nuevo", 765, 50, 43,
        { .handler = [this] { newDeclaration(); },
            .picture = QStringLiteral(".\\Nuevo1.bmp"),
            .text = QStringLiteral("Nueva"),
            .toolTip = QStringLiteral("Nueva DDJJ") });
    button("Btn_modificar", 765, 96, 43,
        { .handler = [this] { workWithDeclaration(); },
            .picture = QStringLiteral(".\\Modificar2.jpg"),
            .text = QStringLiteral("Trabajar"),
            .toolTip = QStringLiteral("Trabajar con DDJJ") });
    button("Btn_borrar", 765, 141, 43,
        { .handler = [this] { deleteDeclaration(); },
            .picture = Panel::deletePicture(),
            .text = QStringLiteral("Eliminar"),
            .toolTip = QStringLiteral("Eliminar DDJJ") });
    button("Btn_emision", 764, 187, 44,
        { .handler = [this] { printDetail(); },
            .picture = QStringLiteral(".\\Imprimir1.bmp"),
            .text = QStringLiteral("Listado"),
            .toolTip = QStringLiteral("Listado de Escrituras") });
    button("Btn_genera", 765, 233, 44,
        { .handler = [this] { generateDeclaration(); },
            .picture = QStringLiteral(".\\GenerarArchivo.jpg"),
            .text = QStringLiteral("Genera"),
            .toolTip = QStringLiteral("Genera DDJJ") });
    button("Btn_cancel", 765, 280, 43, cancelAction());

    // The footer: three groups on light backgrounds.
    const QFont fixed(QStringLiteral("Courier New"), 9);
    const auto footer = [&](QLineEdit *e, int left, int width) {
        lock(e);
        e->setFont(fixed);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(e, left, 343, width, 22);
    };
    label(this, QStringLiteral("Total Generadas"), 26, 347);
    footer(
        numberField(QStringLiteral("edtQVVTotgenera"), 3, &Totgenera, CounterPicture), totalX, 44);
    label(this, QStringLiteral("( P )"), markX, 347, QStringLiteral("#0000ff"));
    label(this, QStringLiteral("Presentadas"), presentedX, 347);
    footer(
        numberField(QStringLiteral("edtQVVXpres"), 3, &Xpres, CounterPicture), presentedBoxX, 44);
    label(this, QStringLiteral("Monto a Pagar"), amountX, 347);
    footer(moneyField(QStringLiteral("edtQVVDecmontodepositar"), 10, &Decmontodepositar, 10, 2,
               AmountPicture),
        amountBoxX, 86);

    m_list = new PanelGrid(this, m_grid, PanelGrid::columns(Columns));
    m_list->setLoader([this](PanelGrid &g) { loadRows(g); });
}

int WDECLARACIONMENSUAL::QVObjDsp(qint16 &frAV13Forma, QString &frAV14Maeage)
{
    WDeclaracionMensualParams p { frAV13Forma, frAV14Maeage };
    const int r = QVObjDsp(p);
    frAV13Forma = p.frAV13Forma;
    frAV14Maeage = p.frAV14Maeage;
    return r;
}

void WDECLARACIONMENSUAL::initAll()
{
    Maeagente.clear();
    Maeagente2.clear();
    Xfiltro = 0;
    Xano = 0;
    Totgenera = 0;
    Xpres = 0;
    Decmontodepositar = Currency();
    current = Row();
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

bool WDECLARACIONMENSUAL::openBaseTables()
{
    if (!m_list->create())
        return false;
    const QFontMetrics header = m_grid->horizontalHeader()->fontMetrics();
    for (int c = 0; c < ColumnCount; ++c) {
        // The form's width, or the caption's in this desktop's font when that is wider.
        m_grid->setColumnWidth(c,
            std::max(Columns[c].size,
                header.horizontalAdvance(QString::fromUtf8(Columns[c].caption)) + 14));
        m_grid->setColumnHidden(c, !Columns[c].shown);
    }
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_list->model()->setColumnFormatter(PresentedColumn, [](const Variant &v) {
        return !v.isNull() && v.toInt64() == 1 ? QStringLiteral("☑") : QStringLiteral("☐");
    });
    m_grid->setColumnAlignment(PresentedColumn, Qt::AlignCenter);
    m_grid->addStyleSet(QStringLiteral("Presentada"), GridStyleSet(QColor(0, 0, 255), QColor()));
    connect(m_grid, &DataGrid::rowLoaded, this, [this](int row) {
        m_grid->applyCellStyle(row, PresentedColumn, QStringLiteral("Presentada"));
    });
    addGrid(m_list);
    return true;
}

void WDECLARACIONMENSUAL::onStart()
{
    if (db::Database *data = AppDb())
        m_agents.FillFromTable(m_agent, data, QStringLiteral("MAESTRO"),
            QStringLiteral("MaeAgente"), QStringLiteral("MaeNombre"));
    m_agent->setEnabled(true);
    if (params.frAV13Forma == 0) {
        // The caller's agent, which the user cannot change here.
        Maeagente = trimRight(params.frAV14Maeage);
        Maeagente2 = Maeagente.toUpper();
        m_agents.SetIdx(Maeagente);
        m_agent->setEnabled(false);
    } else {
        m_agent->setCurrentIndex(-1);
    }
}

void WDECLARACIONMENSUAL::onRefresh()
{
    Totgenera = 0;
    Xpres = 0;
    Decmontodepositar = Currency();
    display();
}

void WDECLARACIONMENSUAL::loadRows(PanelGrid &g)
{
    const QString agent = trimRight(Maeagente);
    db::Database *data = AppDb();
    if (agent.isEmpty() || !data)
        return;
    db::TableCursor declara(*data, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"), true);
    db::DbError error;
    if (!declara.open(&error)) {
        deed_store::showError(error);
        return;
    }
    declara.seek(db::TableCursor::Seek::GreaterOrEqual, { agent });
    for (; !declara.eof() && trimRight(declara.text(QStringLiteral("MaeAgente"))) == agent;
         declara.moveNext()) {
        Row r;
        r.MaeAgente = declara.text(QStringLiteral("MaeAgente"));
        r.DecAno = qint16(declara.number(QStringLiteral("DecAno")));
        if (Xfiltro == 1 && r.DecAno != Xano)
            continue;
        r.DecMes = qint16(declara.number(QStringLiteral("DecMes")));
        r.DecSec = qint16(declara.number(QStringLiteral("DecSec")));
        r.DecPresentada = qint16(declara.number(QStringLiteral("DecPresentada")));
        r.Periodo = declaration_store::periodText(r.DecAno, r.DecMes, r.DecSec);
        r.DecTotalPercibido = declara.currency(QStringLiteral("DecTotalPercibido"));
        r.DecPagosAdelan = declara.currency(QStringLiteral("DecPagosAdelan"));
        r.DecMontoPagado = declara.currency(QStringLiteral("DecMontoPagado"));
        r.DecMontoDepositar = declara.currency(QStringLiteral("DecMontoDepositar"));
        r.DecCantEsc = qint32(declara.number(QStringLiteral("DecCantEsc")));
        r.DecCantEscAnu = qint16(declara.number(QStringLiteral("DecCantEscAnu")));
        r.DecConsEmitidas = qint16(declara.number(QStringLiteral("DecConsEmitidas")));
        r.DecConsAnuladas = qint16(declara.number(QStringLiteral("DecConsAnuladas")));
        r.DecCantPagosAdelan = qint16(declara.number(QStringLiteral("DecCantPagosAdelan")));
        r.DecEscNroP = qint32(declara.number(QStringLiteral("DecEscNroP")));
        r.DecEscNroU = qint32(declara.number(QStringLiteral("DecEscNroU")));
        r.DecNroConsP = qint32(declara.number(QStringLiteral("DecNroConsP")));
        r.DecNroConsU = qint32(declara.number(QStringLiteral("DecNroConsU")));
        ++Totgenera;
        if (r.DecPresentada == 1)
            ++Xpres;
        else
            Decmontodepositar = Decmontodepositar + r.DecMontoDepositar;
        if (!g.add(r.values()))
            break;
    }
    if (!deed_store::readOk(declara, &error))
        deed_store::showError(error);
    data->freeLocks();
}

void WDECLARACIONMENSUAL::reloadGrids()
{
    const bool keep = KeepPosition;
    const int oldRow = m_grid->currentRow();
    const int oldTop = oldRow >= 0 ? m_grid->rowTop(oldRow) : -1;
    m_list->reload(true);
    if (keep && oldRow >= 0 && oldRow < m_list->rowCount())
        m_grid->gotoBookmark(oldRow, oldTop);
    // The hidden key columns are never the current one: "P" is the first open to the user.
    const int column = m_grid->currentColumn();
    if (m_list->rowCount() > 0 && (column < 0 || m_grid->isColumnHidden(column)))
        m_grid->setCurrentCell(std::max(0, m_grid->currentRow()), PresentedColumn);
    KeepPosition = false;
    current = Row();
    ReadGridRow();
}

void WDECLARACIONMENSUAL::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    current = Row::fromValues(values);
}

void WDECLARACIONMENSUAL::writeGridRow()
{
    if (hasRow())
        m_list->setCurrentValues(current.values());
    m_grid->viewport()->update();
}

bool WDECLARACIONMENSUAL::hasRow() const
{
    return !m_list->isEmpty() && m_list->currentRow() >= 0;
}

void WDECLARACIONMENSUAL::agentChosen()
{
    const Variant key = m_agents.Value();
    Maeagente = key.isEmpty() || key.isNull() ? QString() : trimRight(key.toText());
    Maeagente2 = Maeagente.toUpper();
    refresh();
}

void WDECLARACIONMENSUAL::filterToggled(bool checked)
{
    const qint16 value = checked ? 1 : 0;
    if (value == Xfiltro)
        return;
    Xfiltro = value;
    // Takes effect at the next reload: the grid getting the focus, Enter or F5.
    FilterChanged = true;
    RefreshRequested = true;
    KeepPosition = true;
}

void WDECLARACIONMENSUAL::newDeclaration()
{
    ReadEditedFields();
    if (trimRight(Maeagente).isEmpty()) {
        messages::info(QStringLiteral("Debe Seleccionar Agente"));
        refresh();
        return;
    }
    callAndReturn(
        [this] {
            QString agent = Maeagente;
            WNUEVADECLA::QVObjDsp(agent);
        },
        AfterCall::Refresh);
}

void WDECLARACIONMENSUAL::workWithDeclaration()
{
    ReadGridRow();
    if (!hasRow())
        return;
    if (current.DecPresentada == 1) {
        messages::info(QStringLiteral("Declaración Jurada Presentada. No puede Modificar!"));
        writeGridRow();
        return;
    }
    callAndReturn(
        [this] {
            Row r = current;
            qint16 forma = 0;
            deedlist::openDeedList(forma, r.MaeAgente, r.DecAno, r.DecMes, r.DecSec);
            PACTUALDECLARA_MOD::Execute(r.MaeAgente, r.DecAno, r.DecMes, r.DecSec);
        },
        AfterCall::RefreshKeepingPosition);
}

void WDECLARACIONMENSUAL::deleteDeclaration()
{
    ReadGridRow();
    if (!hasRow())
        return;
    if (current.DecPresentada == 1) {
        messages::info(QStringLiteral("Declaración Jurada Presentada. No puede Borrar!"));
        return;
    }
    if (!messages::askYesNo(
            QStringLiteral("Esta por Eliminar una DDJJ si no tiene Operaciones. Confirma?")))
        return;
    const Row r = current;
    callProcedure([&r] { PELIMINADDJJ_MOD::Execute(r.MaeAgente, r.DecAno, r.DecMes, r.DecSec); });
    refresh();
}

void WDECLARACIONMENSUAL::printDetail()
{
    ReadGridRow();
    if (!hasRow())
        return;
    const Row r = current;
    callProcedure([&r] { RDETALLE_MOD::Execute(r.MaeAgente, r.DecAno, r.DecMes, r.DecSec); });
    refresh(true);
}

void WDECLARACIONMENSUAL::generateDeclaration()
{
    ReadGridRow();
    if (!hasRow())
        return;
    Row r = current;
    const declaration_store::DeclarationKey key
        = declaration_store::declarationKey(r.MaeAgente, r.DecAno, r.DecMes, r.DecSec);
    callProcedure([&r] { PACTUALDECLARA_MOD::Execute(r.MaeAgente, r.DecAno, r.DecMes, r.DecSec); });
    // The amount checked and presented is the one just worked out, not the one listed before.
    Currency amount;
    const declarations::PresentationLinks &links = declarations::presentationLinks();
    if (storedAmount(key, &amount)) {
        if (!links.hasUnpaidSlips || !links.openPresentation) {
            messages::show(QStringLiteral("Opcion no disponible"));
        } else {
            const bool unpaid = links.hasUnpaidSlips(key.MaeAgente, r.DecAno, r.DecMes, r.DecSec);
            qint16 rectificationError = 0;
            if (r.DecSec != 0)
                PCHEQUEARECTIF_MOD::Execute(
                    key.MaeAgente, r.DecAno, r.DecMes, r.DecSec, amount, rectificationError);
            const bool go = rectificationError == 0
                && (!unpaid
                    || messages::askYesNo(QStringLiteral(
                        "Tiene Boletas de Pago Anticipado que no fueron grabados los Datos del "
                        "Pago. No serán tenidas en cuenta en la Declaración Jurada!. Continúa "
                        "Generando?")));
            if (go)
                callPanel([&] {
                    links.openPresentation(r.MaeAgente, r.DecAno, r.DecMes, r.DecSec, amount);
                });
        }
    }
    refresh(true);
}

void WDECLARACIONMENSUAL::togglePresented()
{
    ReadGridRow();
    if (!hasRow())
        return;
    const Row r = current;
    // The mark decides whether the declaration can still be worked on: the clerk confirms it.
    const QString question = r.DecPresentada == 1
        ? QStringLiteral("Está por quitar la marca de presentada a la DDJJ %1. ¿Confirma?")
        : QStringLiteral("Está por marcar como presentada la DDJJ %1: ya no podrá trabajar con "
                         "ella ni eliminarla. ¿Confirma?");
    if (!messages::askYesNo(question.arg(trimRight(r.Periodo)))) {
        writeGridRow();
        return;
    }
    callProcedure([&r] { PMARCAPRESEN_MOD::Execute(r.MaeAgente, r.DecAno, r.DecMes, r.DecSec); });
    refresh(true);
}

void WDECLARACIONMENSUAL::openHelp()
{
    const QString path = qv_stdfu_mod::ResolveImagePath(declarations::HelpTopic);
    if (path.isEmpty() || clsQVShell().QVOpenDoc(path) != 0)
        messages::warning(
            QStringLiteral("No se pudo abrir la ayuda %1.")
                .arg(path.isEmpty() ? declarations::HelpTopic : QDir::toNativeSeparators(path)));
}

bool WDECLARACIONMENSUAL::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        const int column = m_grid->currentColumn();
        if (column == PresentedColumn || column == PeriodColumn)
            openHelp();
        return true;
    }
    return WorkPanel::eventFilter(watched, event);
}
