/*
 * Builds the deed entry panel at fixed positions, binding each field to a member of the DeedEntry
 * m_entry, which holds the deed's data and rules. The constructor's mode picks the captions, the
 * object names, the cancel handler and the annul button. The operations grid loads through
 * deed_lines::load into m_lines, and gridRowRead keeps the current row in m_line, where
 * currentLine finds its number. Actions that change the deed read the screen, ask mayChangeDeed,
 * run an entry rule, then refresh, redisplay or close. applyState copies the entry's locks and
 * visibility onto the widgets after these steps.
 */
#include "deeds/deed_panel.h"

#include "agents/whole_text.h"
#include "agents/wpadron.h"
#include "deeds/deeds_panels.h"
#include "deeds/wbis.h"
#include "frame/form_parts.h"
#include "frame/panelgrid.h"
#include "platform/grid/datagrid.h"
#include "runtime/data/app_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString DatePicture = QStringLiteral("dd/mm/yyyy");
const QString YearPicture = QStringLiteral("###0;-##0");
const QString SixPicture = QStringLiteral("#####0;-####0");

} // namespace

DeedPanel::DeedPanel(const QString &name, deeds::DeedMode mode)
    : DeedPanelBase(name)
    , m_entry(mode)
{
    using deeds::DeedEntry;
    DeedEntry &e = m_entry;
    // The mode decides the date caption, the grid's and the view button's object names, the cancel
    // handler, and the annul button's name, text and colour.
    const bool isNew = e.isNew();

    // Row 1: the declared period and the deed date.
    addCaption(QStringLiteral("Periodo"), 12, 12);
    addCaption(QStringLiteral("Año"), 74, 12);
    showOnly(numberField(QStringLiteral("edtQVVDecano"), 4, &e.DecAno, YearPicture), 104, 12);
    addCaption(QStringLiteral("Mes"), 176, 12);
    showOnly(textField(QStringLiteral("edtQVVMescara"), 2, &e.Mescara), 208, 12);
    showOnly(textField(QStringLiteral("edtQVVMesdesc"), 10, &e.Mesdesc), 254, 12);
    addCaption(
        isNew ? QStringLiteral("Fecha Escritura") : QStringLiteral("Fecha Operación"), 420, 12);
    m_date = dateField(QStringLiteral("edtQVVPcabfecha"), &e.PCabFecha, DatePicture);
    m_date->move(530, 12);
    setDateRefusalTitle(e.dateRefusalTitle());
    // Leaving the date field runs the entry's period check.
    onLeave(m_date, [this] { m_entry.checkPeriod(); });

    // Row 2: the deed's key.
    addCaption(QStringLiteral("Protocolo"), 12, 46);
    m_protocol = listField(QStringLiteral("cmbQVVPcabespro"), protocolList(),
        deed_frame::protocolItems(), &e.PCabEsPro);
    m_protocol->setStyleSheet(QStringLiteral("QComboBox { background: rgb(192, 192, 192); }"));
    m_protocol->setGeometry(84, 46, 52, 24);
    onLeave(m_protocol, [this] { protocolLeft(); });
    addCaption(QStringLiteral("Nro Escritura"), 176, 46);
    showOnly(numberField(QStringLiteral("edtQVVPcabesnro"), 6, &e.PCabEsNro, SixPicture), 270, 46);
    addCaption(QStringLiteral("-"), 346, 46);
    showOnly(numberField(QStringLiteral("edtQVVPcabesano"), 4, &e.PCabEsAno, YearPicture), 356, 46);
    m_bis = new QCheckBox(QStringLiteral("Escritura Bis"), this);
    m_bis->setObjectName(QStringLiteral("chkQVVXbis"));
    m_bis->adjustSize();
    m_bis->move(440, 48);
    connect(m_bis, &QCheckBox::clicked, this, [this] { guarded([this] { bisChanged(); }); });
    showOnly(
        numberField(QStringLiteral("edtQVVPcabesbis"), 3, &e.PCabEsBis, QStringLiteral("##0;-#0")),
        560, 46);

    // Row 3: the operations grid, its buttons and the legend.
    form_parts::caption(this, QStringLiteral("O P E R A C I O N E S"), { 12, 77 });
    m_grid = new DataGrid(this);
    m_grid->setObjectName(isNew ? QStringLiteral("ctrS14gs") : QStringLiteral("ctrS13gs"));
    // The buttons stand at the panel's right edge; the grid takes the width up to them.
    const int sideX = width() - 127;
    m_grid->setGeometry(12, 96, sideX - 22, 180);
    m_lines = new PanelGrid(this, m_grid, gridColumns(deed_lines::columns()));
    // load's result is ignored; on a read failure load has already shown the error.
    m_lines->setLoader([this](PanelGrid &g) {
        deed_lines::load(m_entry.deedKey(), m_entry.totals,
            [&g](const QList<Variant> &row) { return g.add(row); });
    });
    // Painting waits until the grid has a model and is skipped once exit is requested.
    connect(m_grid, &DataGrid::rowLoaded, this, [this](int row) {
        if (!ExitRequested && m_lines->model())
            deed_lines::paintRow(*m_lines, row);
    });

    const auto side = [this, sideX](const char *name, const QString &text, int y,
                          std::function<void()> handler) {
        // The tooltip is the caption without its accelerator mark: "&Borrar" gives "Borrar".
        QPushButton *b = addButton(QString::fromLatin1(name),
            { .handler = std::move(handler), .text = text, .toolTip = QString(text).remove('&') });
        b->setGeometry(sideX, y, 116, 30);
        return b;
    };
    side("qvBtn70", QStringLiteral("&Agregar"), 96, [this] { addOperation(); });
    side("qvBtn71", QStringLiteral("&Borrar"), 132, [this] { deleteOperation(); });
    side(isNew ? "qvBtn78" : "qvBtn72", QStringLiteral("&Visualizar"), 168,
        [this] { viewOperation(); });
    auto *legend = new QLabel(QStringLiteral("No Percibe"), this);
    legend->setObjectName(QStringLiteral("lblNoPercibe"));
    legend->setAlignment(Qt::AlignCenter);
    legend->setStyleSheet(
        QStringLiteral("background: rgb(0, 0, 128); color: white; font-weight: bold;"));
    legend->setGeometry(sideX, 246, 116, 30);

    // Row 4: the counters.
    addCaption(QStringLiteral("Cantidad Operaciones"), 12, 288);
    // Bound to the same Totals that load counts into, so after each load the counter shows the
    // lines listed.
    QLineEdit *count = numberField(QStringLiteral("edtQVVXcant"), 6, &e.totals.Xcant, SixPicture);
    showOnly(count, 160, 288);
    count->setStyleSheet(QStringLiteral("color: blue;"));
    addCaption(QStringLiteral("Total Sellado"), 300, 288);
    QLineEdit *total = moneyField(QStringLiteral("edtQVVXtotal"), 10, &e.totals.Xtotal, 10, 2,
        QStringLiteral("######0.00;-#####0.00"));
    QFont big(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    total->setFont(big);
    total->setStyleSheet(QStringLiteral("color: blue;"));
    // Wide enough for ten characters in the bold 12-point font plus 20 pixels.
    total->setFixedWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("0000000.00")) + 20);
    showOnly(total, 396, 284);

    // Row 5: the taxpayer's name is required.
    m_nameRequired = form_parts::caption(
        this, DeedEntry::NameRequired, { 12, 320 }, true, QStringLiteral("blue"));
    m_nameRequired->setObjectName(QStringLiteral("Titu1"));
    // Stays hidden until applyState finds the entry missing a required name.
    m_nameRequired->hide();

    // Row 6: the taxpayer.
    addCaption(QStringLiteral("Nombre Percibido"), 12, 350);
    m_search = addButton(QStringLiteral("Btn_bactividad"),
        { .handler = [this] { searchTaxpayer(); },
            .picture = QStringLiteral(".\\Buscar4.jpg"),
            .text = QStringLiteral("..."),
            .toolTip = QStringLiteral("Buscar en el Padrón") });
    m_search->setGeometry(130, 347, 32, 30);
    m_rollList = new QComboBox(this);
    m_rollList->setObjectName(QStringLiteral("dynQVVPcabpadnro"));
    m_rollList->setGeometry(170, 350, 330, 24);
    // A name of forty of the widest capitals shows whole, in the list and in the box that
    // stands in its place; the CUIT follows them.
    whole_text::fitLetters(*m_rollList, 40);
    bindKeyList(m_rollList, m_roll, &e.PCabPadNro);
    connect(m_rollList, &QComboBox::activated, this, [this] {
        if (!m_roll.InSet() && !ExitRequested)
            guarded([this] { taxpayerPicked(); });
    });
    m_name = textField(QStringLiteral("edtQVVPcabpadnom2"), 40, &e.PCabPadNom);
    showOnly(m_name, 170, 350);
    whole_text::fitLetters(*m_name, 40);
    // Both widgets take the wider width, so the name box standing in the list's place lines up
    // with it, and the CUIT starts 12 pixels past either. Widths 330 and 310 give both 330 and put
    // the CUIT at x 512.
    const int nameWidth = std::max(m_rollList->width(), m_name->width());
    m_rollList->setFixedWidth(nameWidth);
    m_name->setFixedWidth(nameWidth);
    m_name->hide();
    showOnly(moneyField(QStringLiteral("edtQVVPcabpadcuit"), 11, &e.PCabPadCuit, 11, 0,
                 QStringLiteral("##########0;-#########0")),
        170 + nameWidth + 12, 350);

    // Row 7: save, refresh, leave, annul.
    QPushButton *save = addButton(QStringLiteral("Grabo"), saveAction([this] { saveDeed(); }));
    save->setGeometry(12, 398, 48, 44);
    QPushButton *refresh
        = addButton(QStringLiteral("Btn_refresh"), refreshAction(QStringLiteral("Refrescar")));
    refresh->setGeometry(68, 398, 48, 44);
    Action cancel = cancelAction();
    if (isNew)
        cancel.handler = [this] { cancelNewDeed(); };
    addButton(QStringLiteral("Btn_cancel"), cancel)->setGeometry(124, 398, 84, 44);
    QPushButton *annul = addButton(isNew ? QStringLiteral("qvBtn85") : QStringLiteral("qvBtn77"),
        { .handler = [this] { annulDeed(); },
            .text = isNew ? QStringLiteral("Anular") : QStringLiteral("Sin Efecto") });
    annul->setGeometry(sideX, 404, 116, 34);
    if (isNew)
        annul->setStyleSheet(QStringLiteral("QPushButton { background: rgb(128, 0, 0); "
                                            "color: white; font-weight: bold; }"));
}

void DeedPanel::initAll()
{
    // An empty m_line makes currentLine 0 and writeGridRow do nothing until a row is read.
    m_line.clear();
}

bool DeedPanel::openBaseTables()
{
    // A grid that fails to open stops here, before the taxpayer roll is filled.
    if (!openGrid(m_lines, deed_lines::columns()))
        return false;
    deed_lines::dressGrid(*m_lines);
    // Every taxpayer of the roll in name order, keyed by roll number.
    m_roll.Clear();
    m_roll.FillFromTable(m_rollList, AppDb(), QStringLiteral("PADRON"), QStringLiteral("PadronNro"),
        QStringLiteral("PadronNomCont"));
    return true;
}

void DeedPanel::onStart()
{
    const DeedPanelParams &p = params;
    // params were set by open<T> before the panel started; the deed key is passed as one group and
    // the declaration apart.
    m_entry.takeParameters(
        { p.MaeAgente, p.PCabEsAno, p.PCabEsBis, p.PCabEsNro, p.PCabEsPro, p.PCabEsSec }, p.DecAno,
        p.DecMes, p.DecSec);
    m_entry.start();
    applyState();
    // A declaration replaced by a later sequence shows its deeds locked, and its actions refuse.
    // The locks come with the first refresh, once the fields show the deed: a field locked under
    // the focus hands it on and is read back.
    m_entry.readReplaced();
}

bool DeedPanel::mayChangeDeed()
{
    if (m_entry.mayChange())
        return true;
    // On refusal, the remembered current row is written back and the screen is redrawn, so the
    // panel shows the deed as the entry keeps it.
    writeGridRow();
    display();
    return false;
}

void DeedPanel::onRefresh()
{
    // Zeroed on each refresh because load only adds to totals.
    m_entry.totals = {};
    m_nameRequired->hide();
}

void DeedPanel::reloadGrids()
{
    WorkPanel::reloadGrids();
    // Locks and visibility are set again once the grids have reloaded.
    applyState();
}

void DeedPanel::applyState()
{
    const deeds::DeedEntry &e = m_entry;
    const deeds::DeedEntry::Controls c = e.controls();
    m_nameRequired->setVisible(e.nameMissing());
    deed_frame::lockControl(m_date, c.dateLocked);
    deed_frame::lockControl(m_protocol, c.protocolLocked);
    m_bis->setEnabled(c.bisOpen);
    m_bis->setChecked(e.Xbis == 1);
    deed_frame::lockControl(m_rollList, c.rollLocked);
    m_search->setEnabled(c.searchOpen);
    m_rollList->setVisible(!e.nameShown);
    m_name->setVisible(e.nameShown);
}

void DeedPanel::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    m_line = values;
}

void DeedPanel::writeGridRow()
{
    if (!m_line.isEmpty())
        m_lines->setCurrentValues(m_line);
}

void DeedPanel::unloadPanel()
{
    // A new deed left without Grabar or Anular goes, whatever closed the panel.
    m_entry.discardUnsaved();
    WorkPanel::unloadPanel();
}

void DeedPanel::addOperation()
{
    // Adding stores the header: a date that is none was refused before this runs.
    ReadGridRow();
    if (!mayChangeDeed())
        return;
    // A refused add only redraws; the operation entry opens only after prepareAdd succeeds and the
    // state is applied.
    if (!m_entry.prepareAdd()) {
        display();
        return;
    }
    applyState();
    // Refreshes afterwards so that the grid lists a line added in the operation panel.
    callAndReturn([this] { deeds::openOperationEntry(m_entry.deedKey(), m_entry.PCabFecha); },
        AfterCall::Refresh);
}

void DeedPanel::deleteOperation()
{
    // currentLine is read inside the rule, after changeDeed's readScreen and declaration check.
    changeDeed([this] { return m_entry.deleteLine(currentLine()); }, AfterCall::Refresh);
}

void DeedPanel::viewOperation()
{
    readScreen();
    const qint32 line = currentLine();
    // A line the entry won't show leaves the panel as it was, with the current row put back.
    if (!m_entry.canView(line)) {
        writeGridRow();
        display();
        return;
    }
    callAndReturn(
        [this, line] { deeds::openOperationView(m_entry.deedKey(), line, m_entry.PCabFecha); },
        AfterCall::Redisplay);
}

void DeedPanel::saveDeed()
{
    changeDeed([this] { return m_entry.save(); }, AfterCall::Redisplay);
}

void DeedPanel::annulDeed()
{
    changeDeed([this] { return m_entry.annul(); }, AfterCall::Redisplay);
}

void DeedPanel::cancelNewDeed()
{
    readScreen();
    // cancel's result works as in changeDeed: true closes the panel, false shows the deed again.
    closeOrRedisplay(m_entry.cancel());
}

void DeedPanel::changeDeed(const std::function<bool()> &rule, AfterCall otherwise)
{
    readScreen();
    if (!mayChangeDeed())
        return;
    bool closes = false;
    callProcedure([&] { closes = rule(); });
    // Closing wins over Refresh. Borrar whose rule returns false refreshes, Grabar or Anular
    // returning false redisplays, and any rule returning true closes.
    if (!closes && otherwise == AfterCall::Refresh)
        refresh();
    else
        closeOrRedisplay(closes);
}

void DeedPanel::protocolLeft()
{
    // Reads the edited fields before the entry sees the chosen protocol, and the refresh then
    // shows what the entry made of it.
    ReadEditedFields();
    m_entry.protocolLeft(protocolList().Value());
    refresh();
}

void DeedPanel::bisChanged()
{
    readScreen();
    // The entry calls this picker only when it needs a bis key; the pick runs modal and reports
    // whether a key was chosen. The panel refreshes only when the entry says it asked.
    const bool asked = m_entry.bisClicked(m_bis->isChecked(), [this](deeds::BisKey &key) {
        bool chosen = false;
        callPanel(
            [&] { chosen = WBIS::pick(m_entry.MaeAgente, m_entry.DecAno, m_entry.DecMes, key); });
        return chosen;
    });
    applyState();
    if (asked)
        refresh();
}

void DeedPanel::taxpayerPicked()
{
    m_entry.taxpayerPicked(m_roll.Value());
    refresh();
}

void DeedPanel::searchTaxpayer()
{
    readScreen();
    qint16 picked = 0;
    qint16 selecting = 1;
    callPanel([&] { WPADRON::QVObjDsp(picked, selecting); });
    // Roll numbers start at 1: 0 back means nothing was chosen.
    m_entry.taxpayerSearched(picked != 0, picked);
    applyState();
    refresh();
}

WNUEVAPERCEPCION::WNUEVAPERCEPCION()
    : DeedPanel(QStringLiteral("WNUEVAPERCEPCION"), deeds::DeedMode::New)
{ }

int WNUEVAPERCEPCION::QVObjDsp(QString &MaeAgente, qint16 &DecAno, qint16 &DecMes, qint16 &DecSec)
{
    // A new deed has no key yet: the key fields go as 0 and an empty protocol, and only the agent
    // and the declaration carry values.
    return open<WNUEVAPERCEPCION>({ MaeAgente, 0, 0, 0, QString(), 0, DecAno, DecMes, DecSec });
}

WMODFICAPERCEPCION::WMODFICAPERCEPCION()
    : DeedPanel(QStringLiteral("WMODFICAPERCEPCION"), deeds::DeedMode::Modify)
{ }

int WMODFICAPERCEPCION::QVObjDsp(QString &MaeAgente, qint16 &PCabEsAno, qint16 &PCabEsBis,
    qint32 &PCabEsNro, QString &PCabEsPro, qint16 &PCabEsSec, qint16 &DecAno, qint16 &DecMes,
    qint16 &DecSec)
{
    // The modify panel receives the whole key of the deed to open.
    return open<WMODFICAPERCEPCION>({ MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro,
        PCabEsSec, DecAno, DecMes, DecSec });
}
