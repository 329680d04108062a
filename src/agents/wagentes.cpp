/*
 * Lists the perception agents of MAESTRO in a four-column grid, filters them by name while
 * reading, and opens the forms that act on the selected agent. loadRows fills the grid through the
 * PanelGrid loader and adds each listed row to counter. gridRowRead copies the current row into
 * the Mae variables that the button handlers pass on. New and modify open WDATOS, delete opens
 * WELIMINAAGENTE, and the declarations go through an opener installed from outside. Each runs
 * through callAndReturn, which then refreshes or redisplays the list.
 */
#include "agents/wagentes.h"
#include "platform/values/text.h"

#include "agents/wdatos.h"
#include "agents/weliminaagente.h"
#include "frame/panelgrid.h"
#include "frame/picture_box.h"
#include "frame/qv_disp_mod.h"
#include "platform/db/table_cursor.h"
#include "platform/grid/datagrid.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/text_match.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace agents {

namespace {

// This is a function-local static built on first use, so the opener can be installed before or
// after any list exists; it stays empty until set.
DeclarationsOpener &declarationsOpener()
{
    static DeclarationsOpener opener;
    return opener;
}

} // namespace

// Replaces any earlier opener; passing an empty one makes the DDJJ button answer as unavailable
// again.
void setDeclarationsOpener(DeclarationsOpener opener)
{
    declarationsOpener() = std::move(opener);
}

} // namespace agents

namespace {

const QString CuitPicture = QStringLiteral("##-########-0;-#-########-0");
const QString CounterPicture = QStringLiteral("####0;-###0");

db::FieldDef fieldDef(const char *name, db::FieldType type, int width = 0)
{
    db::FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.width = width;
    return f;
}

} // namespace

WAGENTES::WAGENTES()
    : WorkPanel(QStringLiteral("WAGENTES"), Menu::None, false)
{
    setWindowTitle(QStringLiteral("Agentes de Percepción"));
    setMinimumSize(640, 300);

    auto *nameLabel = new QLabel(QStringLiteral("Nombre"), this);
    nameLabel->setObjectName(QStringLiteral("lbl1"));
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("edtQVVMaenombre"));
    m_filter->setMaxLength(40);
    m_filter->setMinimumWidth(m_filter->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    nameLabel->setBuddy(m_filter);
    auto *countLabel = new QLabel(QStringLiteral("Agentes"), this);
    countLabel->setObjectName(QStringLiteral("lbl2"));
    m_count = new QLineEdit(this);
    m_count->setObjectName(QStringLiteral("edtQVVCantidad"));
    m_count->setReadOnly(true);
    m_count->setFocusPolicy(Qt::NoFocus);
    m_count->setMaxLength(5);
    m_count->setAlignment(Qt::AlignRight);
    m_count->setFixedWidth(m_count->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 5 + 16);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS15gs"));

    auto *newAgent = addButton(QStringLiteral("Btn_nuevo"),
        { .handler = [this] { this->newAgent(); },
            .picture = QStringLiteral(".\\Nuevo1.bmp"),
            .text = QStringLiteral("Nuevo"),
            .toolTip = QStringLiteral("Nuevo Agente") });
    auto *modify = addButton(QStringLiteral("Btn_modificar"),
        { .handler = [this] { modifyAgent(); },
            .picture = QStringLiteral(".\\Modificar2.jpg"),
            .text = QStringLiteral("Modificar"),
            .toolTip = QStringLiteral("Modificar Agente") });
    auto *remove = addButton(QStringLiteral("Btn_eliminar"),
        { .handler = [this] { deleteAgent(); },
            .picture = QStringLiteral(".\\Borrar2.bmp"),
            .text = QStringLiteral("Eliminar"),
            .toolTip = QStringLiteral("Eliminar Agente") });
    auto *work = addButton(QStringLiteral("Btn_trabajar"),
        { .handler = [this] { declarations(); },
            .picture = QStringLiteral(".\\Trabajar con DDJJ1.bmp"),
            .text = QStringLiteral("DDJJ"),
            .toolTip = QStringLiteral("Trabajar con DDJJ del Agente") });
    auto *refresh = addButton(QStringLiteral("Btn_actualizar"), refreshAction("Actualizar Datos"));
    auto *cancel = addButton(QStringLiteral("Btn_cancelar"), cancelAction());

    auto *top = new QHBoxLayout;
    top->addWidget(nameLabel);
    top->addWidget(m_filter, 1);
    top->addSpacing(24);
    top->addWidget(countLabel);
    top->addWidget(m_count);
    auto *left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(m_grid, 1);
    auto *buttons = new QVBoxLayout;
    // Each button is at least 40 x 34. The stretch put in before Cancel keeps it at the bottom,
    // apart from the others.
    for (QPushButton *b : { newAgent, modify, remove, work, refresh, cancel }) {
        b->setMinimumSize(40, 34);
        if (b == cancel)
            buttons->addStretch(1);
        buttons->addWidget(b);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    bindText(m_filter, &filterName, QStringLiteral(">"), true);
    // The field number is kept so that the count alone can be redrawn with show(m_countField - 1).
    m_countField = bindLong(m_count, &counter, 5, CounterPicture);

    // Each column gives a caption, source field, shown width, length, picture and a flag. The name
    // shows 30 of its 40 characters until openBaseTables widens column 1 to 40 letters. The CUIT
    // is stored as Currency and shown through CuitPicture.
    m_panelGrid = new PanelGrid(this, m_grid,
        { { QStringLiteral("Agente"), fieldDef("MaeAgente", db::FieldType::Text, 10), 10, 10,
              QString(), true },
            { QStringLiteral("Nombre"), fieldDef("MaeNombre", db::FieldType::Text, 40), 30, 40,
                QString(), true },
            { QStringLiteral("Cuit"), fieldDef("MaeCuit", db::FieldType::Currency), 13, 13,
                CuitPicture, true },
            { QStringLiteral("Titular o Adscripto"), fieldDef("MaeTit_ads", db::FieldType::Text, 2),
                15, 2, QString(), true } });
    m_panelGrid->setLoader([this](PanelGrid &g) { loadRows(g); });
}

int WAGENTES::QVObjDsp()
{
    return Panel::openInstance<WAGENTES>({}, {});
}

// The width covers the grid's four columns plus what the layout needs beside the grid, at least
// 760 px: e.g. 700 for the list and 120 beside give 820. The height is 360.
QSize WAGENTES::sizeHint() const
{
    // Room for the four columns whole beside the buttons, a name of forty letters included.
    const int list = m_grid->widthAround(m_grid->widthForChars(10) + m_grid->widthForLetters(40)
        + m_grid->widthForChars(13) + m_grid->widthForChars(15));
    // This is the space for the buttons, margins and spacing: the whole layout's width less the
    // grid's, or 0 before the layout exists.
    const int beside = layout() ? layout()->sizeHint().width() - m_grid->sizeHint().width() : 0;
    return QSize(std::max(760, list + beside), 360);
}

void WAGENTES::initAll()
{
    filterName.clear();
    counter = 0;
    MaeAgente.clear();
    MaeNombre.clear();
    MaeCuit = Currency();
    MaeTit_ads.clear();
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

// The grid must be created before its name column can be widened and the grid handed to the panel;
// a failed create fails the opening.
bool WAGENTES::openBaseTables()
{
    if (!m_panelGrid->create())
        return false;
    m_grid->setColumnWidthLetters(1, 40);
    addGrid(m_panelGrid);
    return true;
}

void WAGENTES::onStart()
{
    display();
}

// loadRows only adds to counter, so the count restarts from zero here and the zero is shown.
void WAGENTES::onRefresh()
{
    counter = 0;
    show(m_countField - 1);
}

void WAGENTES::loadRows(PanelGrid &g)
{
    // Without a database nothing is loaded, counter stays as it was and no lock is freed.
    db::Database *dbase = AppDb();
    if (!dbase)
        return;
    // Rows come in the order of index IMAESTRO, with only the four grid columns selected.
    db::TableCursor cursor(*dbase, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
    const QStringList columns { QStringLiteral("MaeAgente"), QStringLiteral("MaeNombre"),
        QStringLiteral("MaeCuit"), QStringLiteral("MaeTit_ads") };
    cursor.selectFields(columns);
    if (cursor.open()) {
        const auto agent = cursor.field(columns[0]), nameField = cursor.field(columns[1]),
                   cuit = cursor.field(columns[2]), titular = cursor.field(columns[3]);
        // The filter is matched here, never put into SQL; it may stand anywhere in the name.
        const QString pattern = qv_stdfu_mod::LikeToPattern(QLatin1Char('%') + filterName);
        // When the pattern takes every name, the name is not read per row at all.
        const bool everyName = text_match::matchesEverything(pattern);
        // The row goes from the cursor to the grid; a name read for the filter goes as read.
        Variant name;
        // There is one entry per grid column, in order. The name entry points at name only while
        // filtering, so the grid takes the value already loaded instead of reading it again.
        const GridRows::FromCursor row[]
            = { { agent }, { nameField, everyName ? nullptr : &name }, { cuit }, { titular } };
        for (; !cursor.eof(); cursor.moveNext()) {
            if (!everyName) {
                name = cursor.loaded(nameField);
                if (!text_match::matches(trimRight(name.toText()), pattern))
                    continue;
            }
            // A false from add stops the reading of further rows.
            ++counter;
            if (!g.add(cursor, row, 4))
                break;
        }
        // Shown once: nothing is painted while the rows load.
        show(m_countField - 1);
        // A read error is reported after the count is shown. The locks are freed whether or not
        // the cursor opened.
        record_access::reportReadError(cursor.readError());
    }
    dbase->freeLocks();
}

// Fewer than four values clears the agent variables, so the buttons pass an empty code. A null
// CUIT becomes zero.
void WAGENTES::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    if (values.size() < 4) {
        MaeAgente.clear();
        MaeNombre.clear();
        MaeCuit = Currency();
        MaeTit_ads.clear();
        return;
    }
    MaeAgente = values[0].toText();
    MaeNombre = values[1].toText();
    MaeCuit = values[2].isNull() ? Currency() : values[2].toCurrency();
    MaeTit_ads = values[3].toText();
}

// Writes the variables back only when the grid has rows and a current one, in column order.
void WAGENTES::writeGridRow()
{
    if (!m_panelGrid->isEmpty() && m_panelGrid->currentRow() >= 0)
        m_panelGrid->setCurrentValues({ MaeAgente, MaeNombre, MaeCuit, MaeTit_ads });
}

// Opens WDATOS in new-agent mode with an empty code; what it hands back is dropped, and the list
// is refreshed afterwards.
void WAGENTES::newAgent()
{
    callAndReturn(
        [] {
            QString code;
            qint16 mode = agent_form::NewAgent;
            WDATOS::QVObjDsp(code, mode);
        },
        AfterCall::Refresh);
}

void WAGENTES::modifyAgent()
{
    callAndReturn(
        [this] {
            QString code = MaeAgente;
            qint16 mode = agent_form::ModifyAgent;
            WDATOS::QVObjDsp(code, mode);
        },
        AfterCall::Refresh);
}

// Passes copies of the selected agent's code, CUIT and name; the list reloads after the delete
// form closes.
void WAGENTES::deleteAgent()
{
    callAndReturn(
        [this] {
            QString code = MaeAgente;
            Currency cuit = MaeCuit;
            QString name = MaeNombre;
            WELIMINAAGENTE::QVObjDsp(code, cuit, name);
        },
        AfterCall::Refresh);
}

// Uses forma 0 with the selected agent; the list is only redisplayed afterwards, not reloaded.
void WAGENTES::declarations()
{
    callAndReturn(
        [this] {
            const agents::DeclarationsOpener &open = agents::declarationsOpener();
            if (!open) {
                messages::unavailable();
                return;
            }
            qint16 forma = 0;
            QString agent = MaeAgente;
            open(forma, agent);
        },
        AfterCall::Redisplay);
}

void registerAgentListPanels()
{
    QV_DISP_MOD::registerOpener(QStringLiteral("WAGENTES"), [] { WAGENTES::QVObjDsp(); });
}
