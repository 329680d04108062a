#include "agents/wpadron.h"

#include "agents/agents_support.h"
#include "agents/ptraeultpadron_mod.h"
#include "agents/wdatoscontrib.h"
#include "frame/panelgrid.h"
#include "frame/picture_box.h"
#include "frame/qv_disp_mod.h"
#include "platform/db/table_cursor.h"
#include "platform/grid/datagrid.h"
#include "runtime/app_database.h"
#include "runtime/qv_stdfu_mod.h"
#include "runtime/qv_stdfu_mod_settings.h"
#include "runtime/record_access.h"
#include "runtime/text_match.h"
#include "runtime/work_table_model.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString CountPicture = QStringLiteral("####0;-###0");
const QString NumberPicture = QStringLiteral("###0;-##0");
const QString CuitPicture = QStringLiteral("##########0;-#########0");

QPushButton *pictureButton(
    const QString &name, const QString &tip, QWidget *parent, const QRect &geometry)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setGeometry(geometry);
    return b;
}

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
    // 10005 x 6030 twips.
    setFixedSize(667, 402);

    auto *nameLabel = new QLabel(QStringLiteral("Nombre"), this);
    nameLabel->setObjectName(QStringLiteral("lbl3"));
    nameLabel->setGeometry(12, 12, 64, 24);
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setObjectName(QStringLiteral("edtQVVMaenombre"));
    m_filterEdit->setMaxLength(40);
    m_filterEdit->setGeometry(80, 12, 340, 24);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS6gs"));
    m_grid->setGeometry(12, 46, 530, 308);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);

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

    m_new = pictureButton(QStringLiteral("Btn_nuevo"), QStringLiteral("Nuevo Contribuyente"), this,
        QRect(556, 46, 100, 36));
    m_change = pictureButton(QStringLiteral("Btn_modificar"),
        QStringLiteral("Modificar Contribuyente"), this, QRect(556, 88, 100, 36));
    m_delete = pictureButton(QStringLiteral("Btn_eliminar"),
        QStringLiteral("Eliminar Contribuyente"), this, QRect(556, 130, 100, 36));
    m_select = pictureButton(QStringLiteral("Btn_seleccionar"), QStringLiteral("Seleccionar"), this,
        QRect(556, 276, 100, 36));
    m_cancel = pictureButton(
        QStringLiteral("Btn_cancelar"), QStringLiteral("Cancelar"), this, QRect(556, 318, 100, 36));
    Panel::setButtonPicture(m_new, QStringLiteral(".\\Nuevo1.bmp"));
    Panel::setButtonPicture(m_change, QStringLiteral(".\\Modificar2.jpg"));
    Panel::setButtonPicture(m_delete, QStringLiteral(".\\Borrar2.bmp"));
    Panel::setButtonPicture(m_select, QStringLiteral(".\\Seleccionar.jpg"));
    Panel::setButtonPicture(m_cancel, QStringLiteral(".\\Cancelar2.jpg"));

    bindText(m_filterEdit, &m_filter, QStringLiteral(">"), true);
    bindLong(m_countEdit, &m_count, 5, CountPicture);

    m_list = new PanelGrid(this, m_grid,
        { { QStringLiteral("Padron Nro"), column("PadronNro", db::FieldType::Integer), 8, 4,
              NumberPicture, true },
            { QStringLiteral("Nombre Contrib"), column("PadronNomCont", db::FieldType::Text, 40),
                30, 40, QString(), true },
            { QStringLiteral("Cuit Contrib"), column("PadronCuitCont", db::FieldType::Currency), 12,
                11, CuitPicture, true },
            { QStringLiteral("Tipo"), column("PadronTipo", db::FieldType::Integer), 5, 1, QString(),
                true } });
    m_list->setLoader([this](PanelGrid &g) { loadRows(g); });

    connect(m_new, &QPushButton::clicked, this, [this] { guarded([this] { newTaxpayer(); }); });
    connect(
        m_change, &QPushButton::clicked, this, [this] { guarded([this] { changeTaxpayer(); }); });
    connect(
        m_delete, &QPushButton::clicked, this, [this] { guarded([this] { deleteTaxpayer(); }); });
    connect(
        m_select, &QPushButton::clicked, this, [this] { guarded([this] { selectTaxpayer(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { guarded([this] { requestExit(); }); });
}

int WPADRON::QVObjDsp(qint16 &frAV11Padron, qint16 &frAV12Opc)
{
    WPADRONParams p { frAV11Padron, frAV12Opc };
    const int r = QVObjDsp(p);
    frAV11Padron = p.frAV11Padron;
    frAV12Opc = p.frAV12Opc;
    return r;
}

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

bool WPADRON::openBaseTables()
{
    if (!m_list->create())
        return false;
    m_list->model()->setColumnFormatter(3, [](const Variant &v) { return typeName(v); });
    m_grid->setColumnAlignment(3, Qt::AlignLeft | Qt::AlignVCenter);
    addGrid(m_list);
    return true;
}

void WPADRON::onStart()
{
    m_select->setEnabled(params.frAV12Opc != 0);
}

void WPADRON::onRefresh()
{
    m_count = 0;
    display();
}

void WPADRON::loadRows(PanelGrid &grid)
{
    db::Database *data = AppDb();
    if (!data)
        return;
    // The roll is read in the order of its list index; the name filter is matched here, in the
    // program, never in SQL.
    db::TableCursor rows(*data, QStringLiteral("PADRON"), QStringLiteral("IPADRONUS1"), true);
    db::DbError error;
    if (!rows.open(&error)) {
        agents_support::showDbError(error);
        return;
    }
    const QString pattern
        = qv_stdfu_mod::LikeToPattern(QLatin1Char('%') + agents_support::trimRight(m_filter));
    for (; !rows.eof(); rows.moveNext()) {
        const QString name = agents_support::trimRight(rows.text(QStringLiteral("PadronNomCont")));
        if (!text_match::matches(name, pattern, Qt::CaseInsensitive))
            continue;
        ++m_count;
        if (!grid.add({ rows.value(QStringLiteral("PadronNro")), name,
                Variant(rows.currency(QStringLiteral("PadronCuitCont"))),
                rows.value(QStringLiteral("PadronTipo")) }))
            break;
    }
    record_access::reportReadError(rows.readError());
}

void WPADRON::reloadGrids()
{
    // After a change of the filter or of a taxpayer the same line stands where it stood; after
    // the other reloads the list starts at its first row.
    const bool keep = KeepPosition;
    const int oldRow = m_grid->currentRow();
    const int oldTop = oldRow >= 0 ? m_grid->rowTop(oldRow) : -1;
    m_list->reload(true);
    if (keep && oldRow >= 0 && oldRow < m_list->rowCount())
        m_grid->gotoBookmark(oldRow, oldTop);
    KeepPosition = false;
    clearGridRow();
    ReadGridRow();
}

void WPADRON::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    if (values.size() < 4)
        return;
    m_padronNro = qint16(values[0].toInt64());
    m_padronNomCont = values[1].toText();
    m_padronCuitCont = values[2].toCurrency();
    m_padronTipo = qint16(values[3].toInt64());
}

void WPADRON::callDataForm(qint16 number, qint16 mode, bool keepPosition)
{
    ReadEditedFields();
    ReadGridRow();
    callPanel([&] { WDATOSCONTRIB::QVObjDsp(number, mode); });
    RefreshRequested = true;
    StartRefresh = true;
    KeepPosition = keepPosition;
    RefreshCycle();
}

void WPADRON::newTaxpayer()
{
    qint16 number = 0;
    if (PTRAEULTPADRON_MOD::Execute(number))
        callDataForm(number, 1, false);
}

void WPADRON::changeTaxpayer()
{
    ReadGridRow();
    callDataForm(m_padronNro, 2, true);
}

void WPADRON::deleteTaxpayer()
{
    ReadGridRow();
    callDataForm(m_padronNro, 3, false);
}

void WPADRON::selectTaxpayer()
{
    ReadGridRow();
    params.frAV11Padron = m_padronNro;
    requestExit();
}

QList<Panel::Action> WPADRON::ownActions() const
{
    return { { QStringLiteral("Nuevo"), QStringLiteral("Nuevo") },
        { QStringLiteral("Modifica"), QStringLiteral("Modifica") },
        { QStringLiteral("Elimina"), QStringLiteral("Elimina") },
        { QStringLiteral("Seleccionar"), QStringLiteral("Seleccionar") } };
}

void WPADRON::runOwnAction(const QString &id)
{
    if (id == QLatin1String("Nuevo"))
        newTaxpayer();
    else if (id == QLatin1String("Modifica"))
        changeTaxpayer();
    else if (id == QLatin1String("Elimina"))
        deleteTaxpayer();
    else if (id == QLatin1String("Seleccionar"))
        selectTaxpayer();
}

void WPADRON::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancel->click();
        return;
    }
    WorkPanel::keyPressEvent(event);
}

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
