/*
 * Searches the operations nomenclator and shows it as a list. loadRows walks OPERA in IOPER1
 * order, keeps the rows that pass the code, concept and description filters, counts them and adds
 * them to the grid. Moving through the list reads the row into OperaNro and the bound detail
 * values, and the two long texts are filled by hand. Seleccionar hands the current code back
 * through params, which the static QVObjDsp copies into the caller's variables. Actualizar runs
 * the import and reloads, and Imprimir runs the printout.
 */
#include "reference/wconsultanomenclador.h"

#include "frame/panelgrid.h"
#include "platform/grid/datagrid.h"
#include "platform/values/text.h"
#include "reference/nomenclator_grid.h"
#include "reference/nomenclator_row.h"
#include "reference/pimportanomen_mod.h"
#include "reference/reference_parts.h"
#include "reference/rnomencla_mod.h"
#include "runtime/fields/field_look.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/text_match.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

using namespace reference_parts;
using namespace nomenclator_grid;

namespace {

// The long texts are shown without trailing spaces and in upper case.
QString shownUpper(const QString &text)
{
    return trimRight(text).toUpper();
}

} // namespace

WCONSULTANOMENCLADOR::WCONSULTANOMENCLADOR()
    : ParamPanel(QStringLiteral("WCONSULTANOMENCLADOR"), Menu::None, true)
{
    buildControls();
}

qint32 WCONSULTANOMENCLADOR::QVObjDsp(qint16 &Opcion, qint32 &OperaNro)
{
    // Both values go in and both come back, so OperaNro ends as the chosen code when Seleccionar
    // was used.
    WConsultaNomencladorParams p { Opcion, OperaNro };
    const int r = QVObjDsp(p);
    Opcion = p.Opcion;
    OperaNro = p.OperaNro;
    return r;
}

void WCONSULTANOMENCLADOR::buildControls()
{
    setWindowTitle(QStringLiteral("Consulta Nomenclador"));
    setWindowIcon(QIcon(qv_stdfu_mod::ResolveImagePath(QStringLiteral("Varneo.ico"))));

    // The search area: the three filters, the count and "Buscar".
    auto *search = new QGroupBox(QStringLiteral("B U S Q U E D A"), this);
    QFont searchFont = search->font();
    searchFont.setBold(true);
    search->setFont(searchFont);
    m_code = entryBox("edtQVVOperanro", 4, search, false, Qt::AlignRight);
    m_code->setFixedWidth(field_look::widthForCharacters(*m_code, 5));
    m_concept = entryBox("edtQVVOperaconcepto", 40, search, false);
    m_descrip = entryBox("edtQVVOperadescrip", 100, search, false);
    // The count is read-only and is not a filter.
    auto *count = entryBox("edtQVVXson", 4, search, true, Qt::AlignRight);
    count->setFixedWidth(field_look::widthForCharacters(*count, 5));
    auto *find = addButton(QStringLiteral("Btn_bactividad"),
        { .handler = [this] { refresh(); },
            .picture = QStringLiteral(".\\Buscar4.jpg"),
            .text = QStringLiteral("Buscar"),
            .toolTip = QStringLiteral("Buscar") });
    auto *searchGrid = new QGridLayout(search);
    searchGrid->addWidget(boldLabel(QStringLiteral("Código"), search), 0, 0);
    searchGrid->addWidget(m_code, 0, 1, Qt::AlignLeft);
    searchGrid->addWidget(boldLabel(QStringLiteral("Encontrados"), search), 0, 2, Qt::AlignRight);
    searchGrid->addWidget(count, 0, 3);
    searchGrid->addWidget(boldLabel(QStringLiteral("Concepto"), search), 1, 0);
    searchGrid->addWidget(m_concept, 1, 1, 1, 3);
    searchGrid->addWidget(boldLabel(QStringLiteral("Descripción"), search), 2, 0);
    searchGrid->addWidget(m_descrip, 2, 1, 1, 3);
    // Spans all three filter rows in the last column.
    searchGrid->addWidget(find, 0, 4, 3, 1, Qt::AlignCenter);
    searchGrid->setColumnStretch(1, 1);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ctrS12gs"));
    m_grid->setMinimumHeight(150);

    // The detail of the current row.
    auto *detail = new QGridLayout;
    // The long texts are plain text boxes set by showLongTexts, not bound fields.
    m_descrip2 = longTextBox("edtQVVOperadescrip2", 2, this);
    m_calculo = longTextBox("edtQVVOperacalculo", 3, this);
    auto *norma1 = entryBox("edtQVVOperanorma1", 50, this, true);
    auto *norma2 = entryBox("edtQVVOperanorma2", 65, this, true);
    detail->addWidget(boldLabel(QStringLiteral("Descripción"), this), 0, 0);
    detail->addWidget(m_descrip2, 0, 1, 1, 7);
    detail->addWidget(boldLabel(QStringLiteral("Norma 1"), this), 1, 0);
    detail->addWidget(norma1, 1, 1, 1, 3);
    detail->addWidget(boldLabel(QStringLiteral("Norma 2"), this), 1, 4, Qt::AlignRight);
    detail->addWidget(norma2, 1, 5, 1, 3);
    detail->addWidget(boldLabel(QStringLiteral("Cálculo"), this), 2, 0);
    detail->addWidget(m_calculo, 2, 1, 1, 7);

    auto *baseImp = entryBox("edtQVVOperabaseimp", 7, this, true, Qt::AlignRight);
    auto *inmue = entryBox("edtQVVOperainmue", 1, this, true, Qt::AlignRight);
    inmue->setFixedWidth(field_look::widthForCharacters(*inmue, 2));
    detail->addWidget(boldLabel(QStringLiteral("% Base Cálc"), this), 3, 0);
    detail->addWidget(baseImp, 3, 1);
    detail->addWidget(
        boldLabel(QStringLiteral("0 Nada - 1 Inmueble "), this), 3, 4, 1, 3, Qt::AlignRight);
    detail->addWidget(inmue, 3, 7, Qt::AlignLeft);

    // One line a period: rate, minimum, fixed amount.
    struct Period
    {
        const char *suffix;
        const char *names[3];
        Currency *values[3];
    };
    const Period periods[] = {
        { "", { "edtQVVOperaalic", "edtQVVOperaminimo", "edtQVVOperaimpfijo" },
            { &row.OperaAlic, &row.OperaMinimo, &row.OperaImpFijo } },
        { "2015", { "edtQVVOperaalic2015", "edtQVVOperamin2015", "edtQVVOperafijo2015" },
            { &row.OperaAlic2015, &row.OperaMin2015, &row.OperaFijo2015 } },
        { "2016", { "edtQVVOperaalic2016", "edtQVVOperamin2016", "edtQVVOperafijo2016" },
            { &row.OperaAlic2016, &row.OperaMin2016, &row.OperaFijo2016 } },
        { "2017", { "edtQVVOperaalic2017", "edtQVVOperamin2017", "edtQVVOperafijo2017" },
            { &row.OperaAlic2017, &row.OperaMin2017, &row.OperaFijo2017 } },
    };
    // Each amount box is kept with its value, width, decimals and picture so it can be bound after
    // the norms and base, keeping field numbers in the binding order below.
    QList<std::tuple<QLineEdit *, Currency *, int, int, QString>> amounts;
    int line = 4;
    for (const Period &p : periods) {
        const QString year = QString::fromLatin1(p.suffix);
        const QString sep = year.isEmpty() ? QString() : QStringLiteral(" ");
        const QString captions[3] = { QStringLiteral("Alic.") + year,
            QStringLiteral("Mínimo") + sep + year, QStringLiteral("Importe Fijo") + sep + year };
        for (int k = 0; k < 3; ++k) {
            const bool rate = k == 0;
            // Rates take 6 characters and 4 decimals; amounts take 7 characters and 2 decimals.
            auto *e = entryBox(p.names[k], rate ? 6 : 7, this, true, Qt::AlignRight);
            // Caption and box columns: the rate uses 0 and 1, the minimum 3 and 4, and the fixed
            // amount 5 and 6, so column 2 stays empty on these rows.
            detail->addWidget(
                boldLabel(captions[k], this), line, 2 * k + (k ? 1 : 0), Qt::AlignRight);
            detail->addWidget(e, line, 2 * k + 1 + (k ? 1 : 0));
            amounts.append(
                { e, p.values[k], rate ? 6 : 7, rate ? 4 : 2, rate ? RatePicture : AmountPicture });
        }
        // Period rows start at grid row 4, below the text rows, so the 2017 line lands on row 7.
        ++line;
    }
    detail->setColumnStretch(1, 1);
    detail->setColumnStretch(3, 1);
    detail->setColumnStretch(5, 1);
    detail->setColumnStretch(7, 1);

    m_select = addButton(QStringLiteral("Btn_seleccionar"),
        { .handler = [this] { selectOperation(); },
            .picture = QStringLiteral(".\\Seleccionar.jpg"),
            .text = QStringLiteral("Seleccionar"),
            .toolTip = QStringLiteral("Seleccionar Operación") });
    auto *import = addButton(QStringLiteral("Btn_actual"),
        { .handler = [this] { importNomenclator(); },
            .picture = QStringLiteral(".\\Importar.jpg"),
            .text = QStringLiteral("Actualizar"),
            .toolTip = QStringLiteral("Actualizar") });
    auto *print = addButton(QStringLiteral("Btn_imprimir"),
        { .handler = [this] { printNomenclator(); },
            .picture = QStringLiteral(".\\Imprimir1.bmp"),
            .text = QStringLiteral("Imprimir"),
            .toolTip = QStringLiteral("Imprimir") });
    auto *cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction());

    auto *left = new QVBoxLayout;
    left->addWidget(search);
    left->addWidget(m_grid, 1);
    left->addLayout(detail);
    // The cancel button is passed last so that it sits at the bottom of the column.
    layOutBesideButtons(*this, left, { m_select, import, print, cancel });

    // Fields in the order of their numbers: the filters first.
    bindInteger(m_code, &filterCode, 4, CodePicture, true);
    bindText(m_concept, &filterConcept, QStringLiteral(">"), true);
    bindText(m_descrip, &filterDescrip, QStringLiteral(">"), true);
    // The count's number is kept for show(), which loadRows and onRefresh call with that number
    // less one.
    m_foundField = bindInteger(count, &found, 4, CodePicture);
    bindText(norma1, &row.OperaNorma1, QStringLiteral(">"));
    bindText(norma2, &row.OperaNorma2, QStringLiteral(">"));
    bindCurrency(baseImp, &row.OperaBaseImp, 7, 2, AmountPicture);
    for (const auto &[e, value, width, decimals, picture] : amounts)
        bindCurrency(e, value, width, decimals, picture);
    bindInteger(inmue, &row.OperaInmue, 1, DigitPicture);
    // Each change of the one-digit box selects its whole text.
    connect(inmue, &QLineEdit::textChanged, inmue, [inmue] { inmue->selectAll(); });

    m_panelGrid = new PanelGrid(this, m_grid, columns());
    // Read in the order of IOPER1, shown in the alphabet's (ñ after n), as the header sorts it.
    m_panelGrid->setLoadOrder(1);
    m_panelGrid->setLoader([this](PanelGrid &g) { loadRows(g); });
}

QSize WCONSULTANOMENCLADOR::sizeHint() const
{
    return QSize(900, 640);
}

void WCONSULTANOMENCLADOR::initAll()
{
    filterCode = 0;
    filterConcept.clear();
    filterDescrip.clear();
    found = 0;
    OperaNro = 0;
    row = {};
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

bool WCONSULTANOMENCLADOR::openBaseTables()
{
    // A grid that cannot be created stops the panel from opening.
    if (!m_panelGrid->create())
        return false;
    addGrid(m_panelGrid);
    return true;
}

void WCONSULTANOMENCLADOR::onStart()
{
    // Only the browse call (1) leaves the list without a choice to hand back.
    m_select->setEnabled(params.Opcion != 1);
    display();
}

void WCONSULTANOMENCLADOR::onRefresh()
{
    // Zeroed and redrawn before a reload so that loadRows counts from 0.
    found = 0;
    show(m_foundField - 1);
}

void WCONSULTANOMENCLADOR::loadRows(PanelGrid &g)
{
    // The filters are matched here, never put into SQL; each may stand anywhere in its text.
    const QString conceptFilter = trimRight(filterConcept);
    const QString descripFilter = trimRight(filterDescrip);
    // The filter is trimmed first: "venta " becomes "venta", and the pattern is built from
    // "%venta". An empty filter passes every row whatever its pattern.
    const QString conceptPattern = qv_stdfu_mod::LikeToPattern(QLatin1Char('%') + conceptFilter);
    const QString descripPattern = qv_stdfu_mod::LikeToPattern(QLatin1Char('%') + descripFilter);
    const auto passes = [](const QString &filter, const QString &text, const QString &pattern) {
        return filter.isEmpty()
            || text_match::matches(trimRight(text), pattern, Qt::CaseInsensitive);
    };
    walk(QStringLiteral("OPERA"), QStringLiteral("IOPER1"), [&](db::TableCursor &c) {
        const qint64 code = c.value(QStringLiteral("OperaNro")).toInt64();
        // A code filter of 0 passes every code; any other value keeps only that code, so 12 keeps
        // just operation 12.
        if (filterCode != 0 && code != filterCode)
            return true;
        PTRAENOMENCLA_MOD::OperaValues v;
        // The whole row is loaded because the grid gets every column, although only the concept
        // and description are tested.
        nomenclator_row::load(c, v);
        if (!passes(conceptFilter, v.OperaConcepto, conceptPattern)
            || !passes(descripFilter, v.OperaDescrip, descripPattern))
            return true;
        ++found;
        // The count is redrawn on each match, so it grows while the list fills.
        show(m_foundField - 1);
        // A false from the grid's add ends the walk.
        return g.add(nomenclator_grid::values(qint16(code), v));
    });
}

void WCONSULTANOMENCLADOR::reloadGrids()
{
    // Every reload shows the list from its first row, and the detail that row.
    m_panelGrid->reload(true);
    KeepPosition = false;
    ReadGridRow();
}

void WCONSULTANOMENCLADOR::gridRowRead(PanelGrid *, const QList<Variant> &values)
{
    // Fills OperaNro and the bound detail values from the grid row's values.
    nomenclator_grid::read(values, OperaNro, row);
    // The long texts are not bound, so they are refreshed here on every row change.
    showLongTexts();
}

void WCONSULTANOMENCLADOR::showLongTexts()
{
    m_descrip2->setPlainText(shownUpper(row.OperaDescrip));
    m_calculo->setPlainText(shownUpper(row.OperaCalculo));
}

void WCONSULTANOMENCLADOR::selectOperation()
{
    // Repeats the guard of the disabled button, so with Opcion 1 a code is never handed back.
    if (params.Opcion == 1)
        return;
    // Reads the current row first so that OperaNro is the code of the row shown now.
    ReadGridRow();
    params.OperaNro = OperaNro;
    // After the panel closes, QVObjDsp copies params.OperaNro to the caller.
    requestExit();
}

void WCONSULTANOMENCLADOR::importNomenclator()
{
    // The list is rebuilt from the table whatever the import did, a cancel included.
    callProcedure([] { PIMPORTANOMEN_MOD::Execute(); });
    refresh();
}

void WCONSULTANOMENCLADOR::printNomenclator()
{
    // The printout reads the whole table itself, so the filters on screen do not limit it.
    callProcedure([] { RNOMENCLA_MOD::Execute(); });
}
