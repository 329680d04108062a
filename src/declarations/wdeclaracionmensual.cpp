/*
 * Builds and runs the monthly declaration panel. The constructor places the form from fixed
 * minimum positions, moving them right wherever a caption in the desktop's bold font needs more
 * room. A PanelGrid then fills the grid through loadRows, which also counts the generated and
 * presented declarations and sums the amount to pay into the footer fields. onStart fixes or frees
 * the agent, and choosing another agent calls refresh. Each button's handler reads the selected
 * row into current before it calls a procedure or another panel, and most then refresh. Rows
 * marked presented refuse both work and deletion.
 */
#include "declarations/wdeclaracionmensual.h"

#include "agents/whole_text.h"
#include "declarations/pactualdeclara_mod.h"
#include "declarations/pchequearectif_mod.h"
#include "declarations/peliminaddjj_mod.h"
#include "declarations/pmarcapresen_mod.h"
#include "declarations/rdetalle_mod.h"
#include "declarations/wnuevadecla.h"
#include "deedlist/deedlist_links.h"
#include "frame/form_parts.h"
#include "frame/panelgrid.h"
#include "platform/grid/datagrid.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

using declaration_list::storedAmount;
using form_parts::band;
using form_parts::caption;
using form_parts::place;

// The amount field uses this picture; the two counter fields both use CounterPicture.
const QString AmountPicture = QStringLiteral("######0.00;-#####0.00");
const QString CounterPicture = QStringLiteral("##0;-#0");

using ColumnSpec = PanelGrid::ColumnSpec;
using declaration_list::PeriodColumn;
using declaration_list::PresentedColumn;

} // namespace

WDECLARACIONMENSUAL::WDECLARACIONMENSUAL()
    : ParamPanel(QStringLiteral("WDECLARACIONMENSUAL"), Menu::None, true)
{
    setWindowTitle(QStringLiteral("Declaración Mensual"));

    // The form's places, moved on where a caption in this desktop's font needs more room.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Gives the left edge for whatever follows a caption starting at x: the caption's bold width
    // plus an 8-pixel gap.
    const auto after = [&metrics](int x, const QString &caption) {
        return x + metrics.horizontalAdvance(caption) + 8;
    };
    // The agent list shows a name of forty of the widest capitals whole.
    m_agent = new QComboBox(this);
    m_agent->setObjectName(QStringLiteral("dynQVVMaeagente"));
    whole_text::fitLetters(*m_agent, 40);
    const int comboWidth = std::max(306, m_agent->width());
    // For example, if "Agente" measures 40 px, then 22 + 40 + 8 = 70 and comboX stays at 74; at 50
    // px it becomes 80, and every place computed from it moves 6 px right.
    const int comboX = std::max(74, after(22, QStringLiteral("Agente")));
    // Each later place is derived from the one before it, so a wider combo or caption pushes the
    // whole top row right. The number caption sits 20 px past the combo, and the check box sits 22
    // px past the 80-px code field.
    const int numberX = std::max(403, comboX + comboWidth + 20);
    const int codeX = std::max(489, after(numberX, QStringLiteral("Nro. Agente")));
    const int checkX = std::max(594, codeX + 80 + 22);
    const int yearX = std::max(708, after(checkX + 20, QStringLiteral("Filtro por Año")));
    const int totalX = std::max(132, after(26, QStringLiteral("Total Generadas")));
    const int markX = std::max(296, totalX + 44 + 24);
    // Places "Presentadas" 4 px closer to "( P )" than the usual 8-px gap, so the two read as one
    // caption.
    const int presentedX = after(markX, QStringLiteral("( P )")) - 4;
    const int presentedBoxX = std::max(413, after(presentedX, QStringLiteral("Presentadas")));
    const int amountX = std::max(566, presentedBoxX + 44 + 24);
    const int amountBoxX = std::max(662, after(amountX, QStringLiteral("Monto a Pagar")));
    // The grid's right edge is the largest of its minimum, the year field's right edge and the
    // amount box's right edge, so neither row runs past it. The button column starts 11 px beyond
    // it, and the window is 65 px wider.
    const int gridRight = std::max({ 754, yearX + 42, amountBoxX + 86 });
    m_buttonsX = gridRight + 11;
    setFixedSize(gridRight + 65, 379);

    const QString light = QStringLiteral("#c0ffff");
    // Each band ends a fixed margin past the last field it holds; this one ends 8 px past the
    // 80-px code field at codeX.
    band(this, { 12, 6, codeX + 88 - 12, 36 }, QStringLiteral("palette(button)"));
    band(this, { checkX - 8, 6, yearX + 50 - checkX, 36 }, light);
    band(this, { 8, 47, gridRight - 4, 297 }, QStringLiteral("#96b4d3"));
    band(this, { gridRight + 6, 44, 54, 285 }, QStringLiteral("#c3c3c3"));
    band(this, { 18, 339, totalX + 52 - 18, 30 }, light);
    band(this, { markX - 6, 339, presentedBoxX + 52 - markX + 6, 30 }, light);
    band(this, { amountX - 8, 339, amountBoxX + 94 - amountX + 8, 30 }, light);

    caption(this, QStringLiteral("Agente"), { 22, 17 });
    place(m_agent, { comboX, 13, comboWidth, 22 });
    m_agent->raise(); // made before the bands, shown over them
    // activated is emitted only when the user picks an entry, so SetIdx and setCurrentIndex(-1) in
    // onStart do not reload the list.
    connect(m_agent, &QComboBox::activated, this, [this] { guarded([this] { agentChosen(); }); });

    caption(this, QStringLiteral("Nro. Agente"), { numberX, 17 });
    m_agentCode
        = textField(QStringLiteral("edtQVVMaeagente2"), 10, &Maeagente2, QStringLiteral(">"));
    form_parts::showOnly(m_agentCode);
    place(m_agentCode, { codeX, 13, 80, 22 });

    m_filter = new QCheckBox(this);
    m_filter->setObjectName(QStringLiteral("chkQVVXfiltro"));
    m_filter->move(checkX, 16);
    // The toggle only records the change; see filterToggled.
    connect(m_filter, &QCheckBox::toggled, this, &WDECLARACIONMENSUAL::filterToggled);
    caption(this, QStringLiteral("Filtro por Año"), { checkX + 20, 17 });
    auto *year = new QLineEdit(this);
    year->setObjectName(QStringLiteral("edtQVVXano"));
    year->setMaxLength(4);
    year->setAlignment(Qt::AlignRight);
    place(year, { yearX, 13, 42, 22 });
    // Xano limits the list only while Xfiltro is 1, as checked in loadRows.
    bindInteger(year, &Xano, 4, QStringLiteral("###0;-##0"), true);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS17gs"));
    m_grid->setGeometry(12, 51, gridRight - 12, 289);

    // Positions are written against a designed button column at x = 765. left - 765 is the offset
    // from that column, so 764 puts the print button one pixel further left, and m_buttonsX
    // carries the whole column along with the grid's edge.
    const auto button = [this](const char *name, int left, int top, int size, Action action) {
        QPushButton *b = addButton(QString::fromLatin1(name), std::move(action));
        form_parts::sizeButton(b, { size, size });
        b->move(m_buttonsX + left - 765, top);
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

    // The footer: three groups on light backgrounds, their totals out of the user's reach.
    const auto footer = [](QLineEdit *e, int left, int width) {
        form_parts::showOnly(e);
        form_parts::showTotal(e, { left, 343, width, 22 });
    };
    caption(this, QStringLiteral("Total Generadas"), { 26, 347 });
    footer(
        numberField(QStringLiteral("edtQVVTotgenera"), 3, &Totgenera, CounterPicture), totalX, 44);
    caption(this, QStringLiteral("( P )"), { markX, 347 }, true, QStringLiteral("#0000ff"));
    caption(this, QStringLiteral("Presentadas"), { presentedX, 347 });
    footer(
        numberField(QStringLiteral("edtQVVXpres"), 3, &Xpres, CounterPicture), presentedBoxX, 44);
    caption(this, QStringLiteral("Monto a Pagar"), { amountX, 347 });
    footer(moneyField(QStringLiteral("edtQVVDecmontodepositar"), 10, &Decmontodepositar, 10, 2,
               AmountPicture),
        amountBoxX, 86);

    // The grid is created last, after every variable its loader reads has been bound. Each load
    // runs loadRows against this PanelGrid.
    m_list = new PanelGrid(this, m_grid, PanelGrid::columns(declaration_list::columns()));
    m_list->setLoader([this](PanelGrid &g) { loadRows(g); });
}

// Copies the references into the params struct for the generic QVObjDsp, then writes the struct's
// fields back into the caller's variables once the panel has closed.
int WDECLARACIONMENSUAL::QVObjDsp(qint16 &frAV13Forma, QString &frAV14Maeage)
{
    WDeclaracionMensualParams p { frAV13Forma, frAV14Maeage };
    const int r = QVObjDsp(p);
    frAV13Forma = p.frAV13Forma;
    frAV14Maeage = p.frAV14Maeage;
    return r;
}

// Clears every panel variable and the current row, so a panel opened again starts with no agent,
// no filter and zero totals.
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

// When the list cannot be created, the panel does not open. After that the widths are set,
// clicking the "P" column is wired to togglePresented, and F1 on "P" and "Periodo" is wired to
// openHelp.
bool WDECLARACIONMENSUAL::openBaseTables()
{
    if (!m_list->create())
        return false;
    // The form's width, or the caption's in this desktop's font when that is wider.
    const QFontMetrics header = m_grid->horizontalHeader()->fontMetrics();
    m_list->setColumnWidths(declaration_list::columns(), [&header](const ColumnSpec &c) {
        // For example, with a form width of 50 and a caption measuring 60 px, the width is max(50,
        // 60 + 14) = 74.
        return std::max(c.size, header.horizontalAdvance(QString::fromUtf8(c.caption)) + 14);
    });
    m_list->setMarkColumn(PresentedColumn, QColor(0, 0, 255), [this] { togglePresented(); });
    m_list->setHelp({ PresentedColumn, PeriodColumn }, [this] { openHelp(); });
    addGrid(m_list);
    return true;
}

void WDECLARACIONMENSUAL::onStart()
{
    // The combo lists MAESTRO's agents, with MaeAgente as each entry's key and MaeNombre as its
    // text. Without a database it stays empty.
    if (db::Database *data = AppDb())
        m_agents.FillFromTable(m_agent, data, QStringLiteral("MAESTRO"),
            QStringLiteral("MaeAgente"), QStringLiteral("MaeNombre"));
    // Enabled first, so that only the fixed-agent case below leaves it disabled.
    m_agent->setEnabled(true);
    if (params.frAV13Forma == 0) {
        // The caller's agent, which the user cannot change here.
        Maeagente = trimRight(params.frAV14Maeage);
        Maeagente2 = Maeagente.toUpper();
        m_agents.SetIdx(Maeagente);
        m_agent->setEnabled(false);
    } else {
        // With no entry selected, Maeagente stays empty and loadRows lists nothing until the user
        // picks an agent.
        m_agent->setCurrentIndex(-1);
    }
}

void WDECLARACIONMENSUAL::onRefresh()
{
    // loadRows only adds to these three totals, so they start again from zero here before the
    // panel is shown anew.
    Totgenera = 0;
    Xpres = 0;
    Decmontodepositar = Currency();
    display();
}

void WDECLARACIONMENSUAL::loadRows(PanelGrid &g)
{
    const QString agent = trimRight(Maeagente);
    db::Database *data = AppDb();
    // With no agent or no database, nothing is listed and the totals are left as they are.
    if (agent.isEmpty() || !data)
        return;
    db::DbError error;
    declaration_list::AmountToPay toPay;
    const auto listed = [&](const Row &r) {
        // While the filter is on, a declaration of another year is neither counted, summed nor
        // shown, so the footer totals describe only the listed rows.
        if (Xfiltro == 1 && r.DecAno != Xano)
            return true;
        ++Totgenera;
        if (r.DecPresentada == 1)
            ++Xpres;
        toPay.add(r);
        return g.add(r.values());
    };
    if (!declaration_list::readDeclarations(*data, agent, listed, &error))
        deed_store::showError(error);
    // Set even after a read error, in which case it holds the sum of the rows read before the
    // failure.
    Decmontodepositar = toPay.total();
}

void WDECLARACIONMENSUAL::reloaded()
{
    // The hidden key columns are never the current one: "P" is the first open to the user.
    const int column = m_grid->currentColumn();
    if (m_list->rowCount() > 0 && (column < 0 || m_grid->isColumnHidden(column)))
        m_grid->setCurrentCell(std::max(0, m_grid->currentRow()), PresentedColumn);
}

void WDECLARACIONMENSUAL::agentChosen()
{
    const Variant key = m_agents.Value();
    // An empty or null key leaves Maeagente empty, so the reload that follows lists nothing.
    // Maeagente2 is the upper-case form shown in "Nro. Agente".
    Maeagente = key.isEmpty() || key.isNull() ? QString() : trimRight(key.toText());
    Maeagente2 = Maeagente.toUpper();
    refresh();
}

void WDECLARACIONMENSUAL::filterToggled(bool checked)
{
    const qint16 value = checked ? 1 : 0;
    // Ignores a toggle to the value already held, so that it does not set the reload flags again.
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
        // Nothing is opened without an agent; the refresh returns the panel to its list.
        refresh();
        return;
    }
    callAndReturn(
        [this] {
            // Passed as a copy because WNUEVADECLA::QVObjDsp takes a non-const reference, which
            // leaves this panel's Maeagente untouched.
            QString agent = Maeagente;
            WNUEVADECLA::QVObjDsp(agent);
        },
        AfterCall::Refresh);
}

void WDECLARACIONMENSUAL::workWithDeclaration()
{
    if (!readRow())
        return;
    // A declaration marked presented cannot be worked on; the cursor is put back on the grid row
    // without calling anything.
    if (current.DecPresentada == 1) {
        messages::info(QStringLiteral("Declaración Jurada Presentada. No puede Modificar!"));
        writeGridRow();
        return;
    }
    callAndReturn(
        [this] {
            // The row is copied so that the calls get their own key values, not the members of
            // current. The deed list and then PACTUALDECLARA_MOD run with the same agent, year,
            // month and sequence.
            Row r = current;
            qint16 forma = 0;
            deedlist::openDeedList(forma, r.MaeAgente, r.DecAno, r.DecMes, r.DecSec);
            PACTUALDECLARA_MOD::Execute(r.MaeAgente, r.DecAno, r.DecMes, r.DecSec);
        },
        AfterCall::RefreshKeepingPosition);
}

void WDECLARACIONMENSUAL::deleteDeclaration()
{
    if (!readRow())
        return;
    if (current.DecPresentada == 1) {
        messages::info(QStringLiteral("Declaración Jurada Presentada. No puede Borrar!"));
        return;
    }
    // The question tells the clerk that the declaration is removed only if it has no operations.
    if (!messages::askYesNo(
            QStringLiteral("Esta por Eliminar una DDJJ si no tiene Operaciones. Confirma?")))
        return;
    // The key is copied before the call, and the list is reloaded afterwards whatever the
    // procedure did.
    const Row r = current;
    callProcedure([&r] { PELIMINADDJJ_MOD::Execute(r.MaeAgente, r.DecAno, r.DecMes, r.DecSec); });
    refresh();
}

void WDECLARACIONMENSUAL::printDetail()
{
    if (!readRow())
        return;
    const Row r = current;
    // Prints the row that was current when the button was pressed.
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
    // The amount checked and presented is the one just worked out, not the one listed before:
    // when the figures cannot be worked out (told already), nothing is presented or printed.
    auto worked = PACTUALDECLARA_MOD::Result::Failed;
    callProcedure(
        [&] { worked = PACTUALDECLARA_MOD::Execute(r.MaeAgente, r.DecAno, r.DecMes, r.DecSec); });
    Currency amount;
    const declarations::PresentationLinks &links = declarations::presentationLinks();
    // Presentation goes ahead only if the procedure did not report Failed and a stored amount
    // could be read for the key. Otherwise it skips straight to the refresh.
    if (worked != PACTUALDECLARA_MOD::Result::Failed && storedAmount(key, &amount)) {
        // Without both hooks, the clerk is told that presentation is unavailable and nothing is
        // checked.
        if (!links.hasUnpaidSlips || !links.openPresentation) {
            messages::unavailable();
        } else {
            const bool unpaid = links.hasUnpaidSlips(key.MaeAgente, r.DecAno, r.DecMes, r.DecSec);
            qint16 rectificationError = 0;
            // Only a rectification (a non-zero sequence) is checked against the amount; an
            // original, with sequence 0, keeps rectificationError at 0.
            if (r.DecSec != 0)
                PCHEQUEARECTIF_MOD::Execute(
                    key.MaeAgente, r.DecAno, r.DecMes, r.DecSec, amount, rectificationError);
            // A failed rectification check stops the presentation without a question. Unpaid
            // advance slips stop it only if the clerk answers no. For example, sequence 2, a check
            // result of 0 and no unpaid slips open the presentation with the stored amount.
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
    if (!readRow())
        return;
    const Row r = current;
    // The mark decides whether the declaration can still be worked on: the clerk confirms it.
    const QString question = r.DecPresentada == 1
        ? QStringLiteral("Está por quitar la marca de presentada a la DDJJ %1. ¿Confirma?")
        : QStringLiteral("Está por marcar como presentada la DDJJ %1: ya no podrá trabajar con "
                         "ella ni eliminarla. ¿Confirma?");
    if (!messages::askYesNo(question.arg(trimRight(r.Periodo)))) {
        // On a no, the cursor goes back to the grid row and the mark is left as it was.
        writeGridRow();
        return;
    }
    callProcedure([&r] { PMARCAPRESEN_MOD::Execute(r.MaeAgente, r.DecAno, r.DecMes, r.DecSec); });
    refresh(true);
}

void WDECLARACIONMENSUAL::openHelp()
{
    form_parts::openHelpPage(declarations::HelpTopic);
}
