/*
 * Runs the locality browser: a filter field, a four-column grid over the LOCALIDAD table and a
 * count, with buttons to pick, add, change and refresh. PanelGrid calls loadRows to fill the grid.
 * loadRows walks the table in ILOC1 order, keeps the names that match the filter and turns each
 * province code into its name. Reading a grid row goes the other way through gridRowRead, which
 * copies the row into params. openBaseTables saves the caller's params and clears the chosen flag,
 * and selectLocality sets that flag. unloadPanel restores the saved params unless a locality was
 * chosen, so a caller sees a change only after a pick.
 */
#include "agents/wlocalidad.h"

#include "frame/form_parts.h"

#include "agents/agents_support.h"
#include "agents/plocaltrae_mod.h"
#include "agents/tlocalidad.h"
#include "frame/panelgrid.h"
#include "frame/picture_box.h"
#include "frame/qv_disp_mod.h"
#include "platform/db/table_cursor.h"
#include "platform/grid/datagrid.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/fields/qv_axfun_fields.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/text_match.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace {

// Code k is entry k - 1, so code 1 is the first name and the codes run to the array's length;
// provinceName and provinceCode both index this list.
const char *const ProvinceNames[] = { "Celva", "Salta", "Buenos Aires", "Capital Federal",
    "Catamarca", "Chubut", "Córdoba", "Corrientes", "Entre Ríos", "Formosa", "La Pampa", "La Rioja",
    "Mendoza", "Misiones", "Neuquén", "Río Negro", "Santa Cruz", "Santiago del Estero", "Santa Fé",
    "San Juan", "San Luis", "Tierra del Fuego", "Tucumán" };
// Counted from the array, so a name added to it extends the valid code range in both directions.
constexpr int ProvinceCount = int(sizeof(ProvinceNames) / sizeof(ProvinceNames[0]));
// The letters of a locality's name (LocDes).
constexpr int LocalityLetters = 30;

// The value list behind the "Provincia" column, read backwards: a caption not in it gives 0.
qint64 provinceCode(const QString &name)
{
    // This is an exact, case-sensitive match; e.g. "Salta" gives 2, while "salta", or the "0" that
    // loadRows shows for a null province, gives 0.
    for (int k = 0; k < ProvinceCount; ++k)
        if (name == QString::fromUtf8(ProvinceNames[k]))
            return k + 1;
    return 0;
}

// Builds the field description of one grid column; the integer column leaves width at 0.
db::FieldDef fieldDef(const char *name, db::FieldType type, int width = 0)
{
    db::FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.width = width;
    return f;
}

} // namespace

WLOCALIDAD::WLOCALIDAD()
    : ParamPanel(QStringLiteral("WLOCALIDAD"), Menu::Default, true)
{
    buildControls();
}

WLOCALIDAD::~WLOCALIDAD() = default;

QString WLOCALIDAD::provinceName(qint64 code)
{
    // Codes outside 1..ProvinceCount, including 0 and negatives, give an empty name, which
    // provinceCode turns back into 0.
    if (code < 1 || code > ProvinceCount)
        return QString();
    return QString::fromUtf8(ProvinceNames[code - 1]);
}

void WLOCALIDAD::buildControls()
{
    setWindowTitle(QStringLiteral("Localidad"));
    setWindowIcon(QIcon(qv_stdfu_mod::ResolveImagePath(QStringLiteral("Varneo.ico"))));
    auto *background = new PictureBox(QStringLiteral("bmpFondo"), this);
    background->setPictureFile(QStringLiteral(".\\fondokolva.JPG"));

    auto *filterLabel = form_parts::boldLabel(QStringLiteral("Localidad"), this);
    filterLabel->setGeometry(12, 14, 80, 24);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("edtQVVLocdes2"));
    m_filter->setMaxLength(30);
    m_filter->setGeometry(96, 14, 260, 24);
    filterLabel->setBuddy(m_filter);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS14gs"));
    // 8685 x 5625 twips, widened so that the four columns show whole, a locality of thirty
    // capitals included.
    const int listWidth = std::max(555,
        m_grid->widthAround(m_grid->widthForChars(6) + m_grid->widthForChars(16)
            + m_grid->widthForLetters(LocalityLetters) + m_grid->widthForChars(10)));
    m_grid->setGeometry(12, 48, listWidth, 254);
    // The window is the grid plus a 12-pixel margin on each side; the background then covers the
    // whole fixed-size window.
    setFixedSize(listWidth + 24, 375);
    background->setGeometry(rect());

    auto *countLabel = form_parts::boldLabel(QStringLiteral("Cantidad de Localidades"), this);
    countLabel->setGeometry(12, 318, 180, 24);
    m_count = new QLineEdit(this);
    m_count->setObjectName(QStringLiteral("edtQVVCantidad"));
    m_count->setReadOnly(true);
    m_count->setFocusPolicy(Qt::NoFocus);
    m_count->setAlignment(Qt::AlignRight);
    m_count->setMaxLength(3);
    m_count->setGeometry(196, 318, 52, 24);

    // Select needs a grid row and is the grid's select entry; onStart hides it unless the panel is
    // opened to choose.
    m_select = addButton(QStringLiteral("Seleci"),
        { .caption = QStringLiteral("&Seleccionar"),
            .id = QStringLiteral("Seleccionar"),
            .handler = [this] { selectLocality(); },
            .picture = QStringLiteral(".\\Seleccionar.jpg"),
            .toolTip = QStringLiteral("Seleccionar"),
            .needsRow = true,
            .entry = RowEntry::Select });
    auto *newLocality = addButton(QStringLiteral("Btn_nuevo"),
        { .caption = QStringLiteral("&Nuevo"),
            .id = QStringLiteral("Nuevo"),
            .handler = [this] { this->newLocality(); },
            .picture = QStringLiteral(".\\Nuevo1.bmp"),
            .toolTip = QStringLiteral("Nueva Localidad") });
    auto *modify = addButton(QStringLiteral("Btn_modificar"),
        { .caption = QStringLiteral("&Modificar"),
            .id = QStringLiteral("Modificar"),
            .handler = [this] { modifyLocality(); },
            .picture = QStringLiteral(".\\Modificar2.jpg"),
            .toolTip = QStringLiteral("Modificar Localidad"),
            .needsRow = true });
    auto *refresh = addButton(QStringLiteral("Btn_refresh"), refreshAction("Actualizar Datos"));
    auto *cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction());
    // Right-aligned in a row; a wide picture (the cancel button's) widens its button.
    int x = width() - 12;
    // The buttons are placed right to left from cancel, each one at least 44 pixels or its icon
    // plus 14, with 6 pixels between; e.g. five 44-pixel buttons take 5*44 + 4*6 = 244 pixels,
    // ending 12 pixels from the right edge.
    for (QPushButton *b : { cancel, refresh, modify, newLocality, m_select }) {
        const int w = std::max(44, b->iconSize().width() + 14);
        x -= w;
        b->setGeometry(x, 312, w, 40);
        x -= 6;
    }

    // The filter text lands in filterText, which loadRows reads on each load.
    bindText(m_filter, &filterText, QStringLiteral(">"), true);
    bindInteger(m_count, &counter, 3, QStringLiteral("##0;-#0"));

    // Four columns in the order gridRowRead expects: code, province name, locality name and postal
    // code.
    m_panelGrid = new PanelGrid(this, m_grid,
        { { QStringLiteral("Loc Cod"), fieldDef("LocCod", db::FieldType::Integer), 6, 2,
              QStringLiteral("#0;-0"), true },
            { QStringLiteral("Provincia"), fieldDef("LocProv", db::FieldType::Text, 30), 16, 2,
                QString(), true },
            { QStringLiteral("Localidad"), fieldDef("LocDes", db::FieldType::Text, 30), 27, 30,
                QString(), true },
            { QStringLiteral("Cód Postal"), fieldDef("LocPos", db::FieldType::Text, 10), 10, 10,
                QString(), true } });
    // Read in the order of ILOC1, shown in the alphabet's (ñ after n), as the header sorts it.
    m_panelGrid->setLoadOrder(2);
    // The loader counts rows into counter, which onRefresh sets back to 0.
    m_panelGrid->setLoader([this](PanelGrid &g) { loadRows(g); });
}

void WLOCALIDAD::initAll()
{
    filterText.clear();
    counter = 0;
    LocCod = LocProv = 0;
    LocDes.clear();
    LocPos.clear();
}

bool WLOCALIDAD::openBaseTables()
{
    // The caller's params are copied before anything can change them, so that unloadPanel can
    // restore them; m_chosen starts false on every opening.
    m_callerValues = params;
    m_chosen = false;
    // A grid that cannot be created makes the opening fail; the name column is widened only after
    // creation.
    if (!m_panelGrid->create())
        return false;
    m_grid->setColumnWidthLetters(2, LocalityLetters);
    addGrid(m_panelGrid);
    return true;
}

void WLOCALIDAD::onStart()
{
    // When params.choosing is 0 the panel only browses, and Select is hidden.
    m_select->setVisible(params.choosing != 0);
}

void WLOCALIDAD::onRefresh()
{
    counter = 0;
}

void WLOCALIDAD::loadRows(PanelGrid &g)
{
    db::Database *d = AppDb();
    // With no database the grid stays empty and counter stays 0.
    if (!d)
        return;
    db::TableCursor c(*d, QStringLiteral("LOCALIDAD"), QStringLiteral("ILOC1"), true);
    // A cursor that fails to open is reported and leaves the grid empty.
    if (!c.open()) {
        agents_support::showDbError(c.lastError());
        return;
    }
    // The filter is matched here, never handed to SQL.
    const QString pattern = qv_stdfu_mod::LikeToPattern(QStringLiteral("%") + filterText);
    for (; !c.eof(); c.moveNext()) {
        const QString name = c.text(QStringLiteral("LocDes"));
        // The name is trimmed on the right and matched ignoring case; the pattern's leading % lets
        // the typed text follow any run of characters.
        if (!text_match::matches(trimRight(name), pattern, Qt::CaseInsensitive))
            continue;
        const Variant province = c.value(QStringLiteral("LocProv"));
        const QString provinceText
            = province.isNull() ? QStringLiteral("0") : provinceName(province.toInt64());
        // When add returns false the walk stops; the rows already added stay, and counter counts
        // only those.
        if (!g.add({ c.value(QStringLiteral("LocCod")), Variant(provinceText), Variant(name),
                Variant(c.text(QStringLiteral("LocPos"))) }))
            break;
        ++counter;
        show(1);
    }
    // Read errors are reported once, after the rows read so far are in the grid.
    record_access::reportReadError(c.readError());
}

void WLOCALIDAD::reloadGrids()
{
    // Every reload puts the list back on its first row.
    m_panelGrid->reload(true);
    // The position is not kept, and the current row is read into the variables and params.
    KeepPosition = false;
    ReadGridRow();
}

void WLOCALIDAD::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    // Fewer than four values, as with an empty grid, clear the variables, so LocCod 0 stops
    // selectLocality from closing the panel.
    if (values.size() < 4) {
        LocCod = LocProv = 0;
        LocDes.clear();
        LocPos.clear();
    } else {
        // The code is parsed back from its displayed text, and the province goes back from its
        // name to its code.
        LocCod = QV_AXFUN::ParseIntegerField(values[0].toText(), 2);
        LocProv = provinceCode(values[1].toText());
        LocDes = values[2].toText();
        LocPos = values[3].toText();
    }
    copyRowToOutput();
}

void WLOCALIDAD::copyRowToOutput()
{
    // The values are narrowed to qint16 for the caller's parameters.
    params.LocCod = qint16(LocCod);
    params.LocProv = qint16(LocProv);
    params.LocDes = LocDes;
    params.LocPos = LocPos;
}

void WLOCALIDAD::selectLocality()
{
    // The highlighted row is read first; a code of 0 or less is no choice, and the panel stays
    // open.
    ReadGridRow();
    if (LocCod > 0) {
        m_chosen = true;
        requestExit();
    } else
        display();
}

void WLOCALIDAD::newLocality()
{
    callAndReturn(
        [this] {
            // PLOCALTRAE_MOD fills params.LocCod with the code for the new locality; if it fails,
            // the insert form is not opened. The list refreshes after the call either way.
            if (!PLOCALTRAE_MOD::Execute(params.LocCod))
                return;
            TLocalidadParams p { TransactionForm::Mode::Insert, params.LocCod };
            TLOCALIDAD::QVObjDsp(p);
        },
        AfterCall::Refresh);
}

void WLOCALIDAD::modifyLocality()
{
    callAndReturn(
        [this] {
            // The current row's code goes into params so that the update form opens on it;
            // unloadPanel undoes this unless a locality is then chosen.
            params.LocCod = qint16(LocCod);
            TLocalidadParams p { TransactionForm::Mode::Update, params.LocCod };
            TLOCALIDAD::QVObjDsp(p);
        },
        AfterCall::Refresh);
}

void WLOCALIDAD::unloadPanel()
{
    // Closing without choosing hands the caller's values back: a cancelled pick changes nothing.
    if (!m_chosen)
        params = m_callerValues;
    // The restore runs before WorkPanel's own unload.
    WorkPanel::unloadPanel();
}

void registerLocalityPanels()
{
    // Both opener names run the same browse with default parameters, and its result is not read.
    const auto browse = [] {
        WLocalidadParams p;
        WLOCALIDAD::QVObjDsp(p);
    };
    QV_DISP_MOD::registerOpener(QStringLiteral("WLOCALIDAD"), browse);
    QV_DISP_MOD::registerOpener(QStringLiteral("Id_localidades"), browse);
}
