/*
 * Shows the Percepciones panel: one declaration's deeds in a grid, with totals, a colour legend
 * and action buttons. The constructor lays out the widgets in twips converted by px.
 * openBaseTables takes the declaration from the parameters and creates the grid, whose loader,
 * loadRows, reads the deeds through readDeeds and counts m_totals as each row is added. onStart
 * fills the agent box and the due date. Each button first reads the selected line into current,
 * then checks its rule. It calls the linked panel or procedure through callAndReturn or
 * callProcedure and refreshes the list. Closing the panel recomputes the declaration.
 */
#include "deedlist/woperaciones.h"

#include "agents/whole_text.h"
#include "deedlist/deed_list_reads.h"
#include "deedlist/deedlist_links.h"
#include "deeds/declaration_period.h"
#include "deeds/deed_store.h"
#include "deeds/pactivaescritura_mod.h"
#include "frame/form_parts.h"
#include "frame/mainform.h"
#include "frame/panelgrid.h"
#include "operations/deed_panel_frame.h"
#include "platform/grid/datagrid.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using deedlist::ListedDeed;

// These are the same pictures the column table gives Escritura and Total Sellado.
const QString CountPicture = QStringLiteral("#####0;-####0");
const QString AmountPicture = QStringLiteral("######0.00;-#####0.00");

using deed_frame::px;
using deed_frame::twipsRect;

// Positions are given in twips and converted with px.
QLabel *label(QWidget *parent, const QString &text, int left, int top, const QString &colour = {})
{
    return form_parts::caption(parent, text, { px(left), px(top) }, true, colour);
}

QFrame *band(QWidget *parent, const QRect &r, const QColor &fill, const QColor &border = {})
{
    // An invalid border, the default, passes an empty name.
    return form_parts::band(parent, r, fill.name(), border.isValid() ? border.name() : QString());
}

// A line of the list in its style's colours; "Sec" and the hidden columns keep the grid's own.
void paintRow(PanelGrid &list, int row, deedlist::RowStyle style)
{
    using namespace deedlist;
    const StyleColours c = styleColours(style);
    // For None the fore name is empty, and the empty StyleColours gives zero RGB numbers.
    list.paintRow(row, style == RowStyle::None ? QString() : c.fore, c.back, c.foreRgb, c.backRgb,
        { AgentColumn, SecColumn, PadNroColumn });
}

// A line as it was loaded, in the style its cells give.
void paintLoadedRow(PanelGrid &list, int row)
{
    // A row index outside the grid is ignored.
    if (row < 0 || row >= list.rowCount())
        return;
    // The style comes from the loaded cells, looked up by column index through the cell overload.
    paintRow(list, row,
        deedlist::rowStyle([&list, row](int column) { return list.value(row, column); }));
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
    // A name of forty of the widest capitals shows whole: the period moves right for it.
    whole_text::fitLetters(*m_agent, 40);
    // wider is how far the fitted box grew past its 4590-twip width, never negative. For example,
    // if px(4590) is 306 and the box became 330 wide, the period frame, label and field all shift
    // right by 24.
    const int wider = std::max(0, m_agent->width() - px(4590));

    auto *periodFrame = new QFrame(this);
    periodFrame->setFrameShape(QFrame::StyledPanel);
    periodFrame->setGeometry(twipsRect(5970, 150, 2460, 495).translated(wider, 0));
    QLabel *period = label(this, QStringLiteral("Periodo"), 6150, 300);
    period->move(period->pos() + QPoint(wider, 0));
    m_periodEdit = textField(QStringLiteral("edtQVVPeriodo"), 9, &m_periodo);
    // The field shows m_periodo and cannot be edited.
    m_periodEdit->setReadOnly(true);
    form_parts::place(m_periodEdit, twipsRect(6960, 255, 1095, 330).translated(wider, 0));

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS10gs"));
    m_grid->setGeometry(twipsRect(270, 780, 10500, 4350));

    band(this, twipsRect(10980, 885, 780, 5775), QColor(195, 195, 195), QColor(96, 96, 96));
    // Each button gets its action, then its size and place from the twips rectangle.
    const auto button = [this](const char *name, const QRect &geometry, Action action) {
        QPushButton *b = addButton(QString::fromLatin1(name), std::move(action));
        form_parts::sizeButton(b, geometry.size());
        b->move(geometry.topLeft());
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
    const QString white = QColor(Qt::white).name();
    label(this, QStringLiteral("Totales"), 1065, 5370, white);
    label(this, QStringLiteral("Cantidad"), 3210, 5370, white);
    label(this, QStringLiteral("Importe Total"), 5355, 5370, white);
    // These two 15-twip bands are the lines between the totals' columns.
    band(this, twipsRect(2460, 5265, 15, 1350), Qt::black);
    band(this, twipsRect(4650, 5265, 15, 1350), Qt::black);
    label(this, QStringLiteral("Percepciones"), 660, 5820);
    label(this, QStringLiteral("Pago Anticipado"), 660, 6270);

    using form_parts::showTotal;
    // The totals fields are bound to m_totals, so zeroing that struct and redisplaying shows new
    // totals.
    const auto count = [this](const char *name, qint32 *var) {
        return numberField(QString::fromLatin1(name), 6, var, CountPicture);
    };
    const auto amount = [this](const char *name, Currency *var) {
        return moneyField(QString::fromLatin1(name), 10, var, 10, 2, AmountPicture);
    };
    showTotal(count("edtQVVXperce", &m_totals.Xperce), twipsRect(3210, 5775, 1100, 330));
    showTotal(
        amount("edtQVVPcabtotalsel", &m_totals.PCabTotalSel), twipsRect(5325, 5775, 1500, 330));
    showTotal(count("edtQVVXpagos", &m_totals.Xpagos), twipsRect(3210, 6225, 1100, 330));
    showTotal(amount("edtQVVXtotalpago", &m_totals.Xtotalpago), twipsRect(5325, 6225, 1500, 330));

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
        // Each legend swatch takes its style's back colour, so the legend always matches the
        // painted rows.
        band(this, twipsRect(7320, l.top, 465, 345),
            colorFromRgbLong(deedlist::styleColours(l.style).backRgb));
        QLabel *text = label(this, QString::fromUtf8(l.text), 7890, l.top + 30);
        // The legend fits between the totals and the buttons.
        QFont f = text->font();
        // The label is shrunk to 90% of its font size and resized to fit the smaller text.
        f.setPointSizeF(f.pointSizeF() * 0.9);
        text->setFont(f);
        text->adjustSize();
    }

    // The grid's columns come from the same table readDeeds uses, so grid column c is the read's
    // field c.
    m_list = new PanelGrid(this, m_grid, PanelGrid::columns(deedlist::columns()));
    m_list->setLoader([this](PanelGrid &g) { loadRows(g); });
}

int WOPERACIONES::QVObjDsp(qint16 &frAV10Forma, QString &frAV11Maeage, qint16 &frAV12Decano,
    qint16 &frAV13Decmes, qint16 &frAV14Decsec)
{
    // The five values travel in a parameter struct and are written back after the run, so the
    // caller's variables receive any change the panel made.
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
    current = {};
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

bool WOPERACIONES::openBaseTables()
{
    // The declaration is set here from the parameters, before the grid is created, because both
    // the loader and onStart read m_declaration.
    m_declaration
        = { params.frAV11Maeage, params.frAV12Decano, params.frAV13Decmes, params.frAV14Decsec };
    if (!m_list->create())
        return false;
    // Each column's width is its size in twips from the column table, converted to pixels.
    m_list->setColumnWidths(
        deedlist::columns(), [](const GridColumnSpec &c) { return px(c.size); });
    // Each row the grid loads is painted in its style as it arrives.
    connect(m_grid, &DataGrid::rowLoaded, this, [this](int row) { paintLoadedRow(*m_list, row); });
    addGrid(m_list);
    return true;
}

void WOPERACIONES::onStart()
{
    // The box is never opened: it holds the declaration's agent alone, not the whole table.
    m_agents.SourceControl(m_agent);
    // The box is emptied first, so a missing agent leaves it empty.
    m_agents.Clear();
    m_dueDate = EmptyDate;
    // A read that fails is said and leaves its part empty.
    if (db::Database *data = AppDb()) {
        db::DbError error;
        QString key, name;
        if (!deedlist::readAgent(*data, m_declaration, &key, &name, &error))
            deed_store::showError(error);
        // An agent that has no row adds no item to the box.
        if (!key.isEmpty())
            m_agents.AddItem(key, name);
        // The same error variable is reused for the second read; it is only shown when that read
        // fails.
        if (!deedlist::readDueDate(*data, m_declaration, &m_dueDate, &error))
            deed_store::showError(error);
    }
    // The agent is selected by the declaration's agent, trimmed.
    m_agents.SetIdx(trimRight(m_declaration.MaeAgente));
    // For example, year 2016, month 3 and sequence 0 give "2016/03-0".
    m_periodo = deedlist::periodText(m_declaration);
}

void WOPERACIONES::loadRows(PanelGrid &g)
{
    db::Database *data = AppDb();
    if (!data)
        return;
    // Each deed is counted in the totals as it is read.
    GridRows::FromCursor columns[ListedDeed::FieldCount];
    db::DbError error;
    // The visitor counts the deed, points each grid column at its cursor field, and returns
    // g.add's result, so a false from the grid ends the walk early.
    const bool read = deedlist::readDeeds(
        *data, m_declaration,
        [&](const db::TableCursor &deed, const db::TableCursor::Field *fields) {
            m_totals.count(deed, fields);
            for (int c = 0; c < ListedDeed::FieldCount; ++c)
                columns[c].field = fields[c];
            return g.add(deed, columns, ListedDeed::FieldCount);
        },
        &error);
    // A failed read is shown; rows added before the failure stay in the list.
    if (!read)
        deed_store::showError(error);
}

void WOPERACIONES::onRefresh()
{
    // Totals are zeroed here because loadRows only adds to them; left alone, a reload would count
    // each deed again.
    m_totals = {};
}

void WOPERACIONES::reloadGrids()
{
    // A reload after a modification stands on the same line at the same height; one after a new
    // deed or a reactivation, or one whose line is gone, on the first line.
    m_totals = {};
    RowListPanel::reloadGrids();
}

void WOPERACIONES::writeGridRow()
{
    // With no current line there is nothing to write.
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // The edited deed is trimmed and its agent capitalised, as loaded rows are, and the line is
    // then repainted for its slip or annulment.
    const ListedDeed shown = deedlist::asShown(current);
    m_list->setCurrentValues(shown.values());
    paintRow(*m_list, row, deedlist::rowStyle(shown));
}

void WOPERACIONES::redrawCurrent()
{
    writeGridRow();
    // The viewport is repainted so the new colours show at once, then the bound fields are
    // redisplayed.
    m_grid->viewport()->update();
    display();
}

void WOPERACIONES::unloadPanel()
{
    // The declaration's figures follow its deeds as they are now, whatever closed the list.
    deedlist::recomputeDeclaration(m_declaration);
    // Status texts set while the list was open are cleared on the main form, when there is one.
    if (MainForm *main = MainForm::instance())
        main->clearStatusTexts();
    WorkPanel::unloadPanel();
}

bool WOPERACIONES::mayChangeDeeds()
{
    const deedlist::Declaration &d = m_declaration;
    // When the period check refuses, the current line is redrawn and false tells the caller to
    // stop.
    if (declaration_period::mayChangeDeeds(d.MaeAgente, d.DecAno, d.DecMes, d.DecSec))
        return true;
    redrawCurrent();
    return false;
}

void WOPERACIONES::newDeed()
{
    // ReadGridRow fills current from the selected line before any rule looks at it.
    ReadGridRow();
    if (!mayChangeDeeds())
        return;
    // After the entry panel returns, the list is reloaded along with its totals.
    callAndReturn([this] { deedlist::openNewDeed(m_declaration); }, AfterCall::Refresh);
}

void WOPERACIONES::modifyDeed()
{
    ReadGridRow();
    // The payment-date rule is checked before the check that a line is selected.
    if (!current.PCabBolFPago.isEmpty()) {
        messages::info(QStringLiteral("Ya tiene Cargado un Pago Anticipado. No puede Modificar"));
        redrawCurrent();
        return;
    }
    // Without a line there is no deed to modify.
    if (m_list->currentRow() < 0) {
        redrawCurrent();
        return;
    }
    // The lambda reads current when it runs, so the link receives the deed of the selected line.
    callAndReturn([this] { deedlist::openModifyDeed(current); }, AfterCall::RefreshKeepingPosition);
}

void WOPERACIONES::printCertificate()
{
    ReadGridRow();
    // A deed whose certificate year is 0 or less has no certificate to print.
    if (current.PCabAnoCons <= 0) {
        messages::info(QStringLiteral("No Imprime Constancia"));
        redrawCurrent();
        return;
    }
    // The link is checked here, before callProcedure, so a missing printout says it is unavailable
    // instead of silently giving false.
    if (messages::unavailable(!deedlist::links().printCertificate)) {
        redrawCurrent();
        return;
    }
    bool produced = false;
    // produced is captured by reference and set inside the procedure.
    callProcedure([&] { produced = deedlist::printCertificate(current); });
    // Only a certificate that reached its destination makes the next one a reprint.
    if (produced && deedlist::links().markCertificatePrinted)
        callProcedure([this] { deedlist::markCertificatePrinted(current); });
    // The list is refreshed whether or not anything was printed.
    refresh(true);
}

void WOPERACIONES::advancePayments()
{
    ReadGridRow();
    // A deed whose Total Sellado is not positive gets no slip; 0.00, for example, stops here.
    if (current.PCabTotalSel <= Currency()) {
        redrawCurrent();
        return;
    }
    // A slip numbered or paid here would not reach the declaration that replaced this one.
    if (!mayChangeDeeds())
        return;
    callAndReturn([this] { deedlist::openAdvancePayments(current, m_dueDate); },
        AfterCall::RefreshKeepingPosition);
}

void WOPERACIONES::reactivateDeed()
{
    ReadGridRow();
    // Only an annulled deed, with "S" after trimming, can be reactivated; any other line is just
    // redrawn.
    if (!current.annulled()) {
        redrawCurrent();
        return;
    }
    if (!mayChangeDeeds())
        return;
    // Declining the question changes nothing.
    if (!messages::askYesNo(
            QStringLiteral("Esta por dejar Activar una Escritura Sin Efecto!. Confirma?"))) {
        redrawCurrent();
        return;
    }
    // The procedure works on a copy of the confirmed line's deed.
    const ListedDeed d = current;
    callProcedure([&] {
        PACTIVAESCRITURA_MOD::Execute(
            d.MaeAgente, d.PCabEsAno, d.PCabEsBis, d.PCabEsNro, d.PCabEsPro, d.PCabEsSec);
    });
    // After the reactivation, the list is refreshed to show the deed's new state.
    refresh(false);
}
