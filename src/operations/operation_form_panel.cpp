/*
 * Builds the form that operation panels share. buildOperationForm creates each caption and field
 * through the base panel's helpers, binds each field to a variable in Fields, and places it in
 * twips. It returns the widgets so the panel can reach them. The subject and exemption-kind lists
 * are then widened to their longest item and moved to fit around the grey exemption box, so the
 * box must exist before they are fitted. The tristate "Más de" box is held in a member and set
 * through showMoreThan rather than bound to a field.
 */
#include "operations/operation_form_panel.h"

#include "operations/operation_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace ctl = operations::ctl;
using deed_frame::lockControl;

namespace {

// The format given to the description and calculation text fields.
const QString Upper = QStringLiteral(">");
// Used for the valuation and base fields (11 digits). The negative section is one digit shorter
// than the positive one.
const QString Amount11 = QStringLiteral("#######0.00;-######0.00");
// Used for the calculated and stamped tax fields (10 digits), shortened the same way for
// negatives.
const QString Amount10 = QStringLiteral("######0.00;-#####0.00");

} // namespace

OperationFormPanel::~OperationFormPanel() = default;

// The caption is read as UTF-8, so accented captions such as "Cálculo" keep their letters.
QLabel *OperationFormPanel::boldLabel(
    const QString &objectName, const char *text, int left, int top)
{
    return addLabel(
        objectName, QString::fromUtf8(text), left, top, 0, 0, QStringLiteral("font-weight: bold;"));
}

void OperationFormPanel::showMoreThan(qint16 value)
{
    // Example: a value of 2 or -1 shows the box grey (partially checked).
    m_masDe->setCheckState(value == 0 ? Qt::Unchecked
            : value == 1              ? Qt::Checked
                                      : Qt::PartiallyChecked);
}

namespace {

// A list at least as wide as its longest item's text with the frame and arrow around it.
int fitToItems(QComboBox *list)
{
    // The widest item text is measured with the list's own font. An empty list leaves this at 0,
    // so the width needed is only the frame and arrow.
    int longest = 0;
    for (int k = 0; k < list->count(); ++k)
        longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->itemText(k)));
    QStyleOptionComboBox option;
    option.initFrom(list);
    // The style adds the frame and arrow around the text size, so the width matches how this style
    // draws the list.
    const int needed = list->style()
                           ->sizeFromContents(QStyle::CT_ComboBox, &option,
                               QSize(longest, list->fontMetrics().height()), list)
                           .width();
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list never gets narrower than it already is. It is widened to the larger of its size
    // hint and the measured need, then fixed at that width.
    const int width = std::max({ list->width(), list->sizeHint().width(), needed });
    list->setFixedWidth(width);
    return width;
}

} // namespace

void OperationFormPanel::fitSubjectList(const Widgets &w, QLabel *caption, int exemptionLeft)
{
    // The list shows its longest subject ("Exento Comprador") whole. It ends before the exemption
    // box, its caption just before it, and the date gives up what its text does not use.
    constexpr int Gap = 6;
    QComboBox *list = w.sujeto;
    const int width = fitToItems(list);
    // The list is right-aligned to end Gap pixels before the box. Example: a box at x 480 and a
    // list 130 wide put the list at x 344.
    list->move(exemptionLeft - Gap - width, list->y());
    caption->move(list->x() - Gap - caption->width(), caption->y());
    const int dateRoom = caption->x() - Gap - w.fecInst->x();
    const QFontMetrics metrics = w.fecInst->fontMetrics();
    // The date field never gets narrower than the sample date text plus 12, even when the room
    // left is smaller.
    const int dateText = metrics.horizontalAdvance(QStringLiteral("28/12/2088")) + 12;
    w.fecInst->setFixedWidth(std::max(std::min(w.fecInst->width(), dateRoom), dateText));
}

void OperationFormPanel::fitExemptionKindList(QComboBox *list, QLabel *caption, QWidget *box)
{
    // The list shows its longest kind ("Por Art 112 CF DecReg") whole, inside the exemption box:
    // it ends before the box does and starts after its caption.
    constexpr int Gap = 6;
    const int width = fitToItems(list);
    // The list moves left only when it would run past the box's right edge, and never onto its
    // caption. When both limits apply, the caption's limit wins.
    const int left = std::max(std::min(list->x(), box->geometry().right() - Gap - width),
        caption->geometry().right() + Gap);
    list->move(left, list->y());
}

OperationFormPanel::Widgets OperationFormPanel::buildOperationForm(const Fields &f)
{
    // Value-initialised so any widget pointer not assigned below stays null.
    Widgets w {};
    addDeedHeader(*f.deed, { 600, 150, 10095, 600 });
    addBand(QStringLiteral("Rect3"), QColor(150, 180, 211), 600, 930, 10095, 4680);
    addLabel(QStringLiteral("lbl15"), QStringLiteral("Datos de la Percepción"), 4050, 1000, 0, 0,
        QStringLiteral("color: white; font-weight: bold; font-size: 12pt;"));

    boldLabel(QStringLiteral("lbl14"), "Tipo Operación", LabelLeft, 1620);
    w.code = numberField(ctl::edtQVVOperanro, 4, f.OperaNro, QStringLiteral("###0;-##0"));
    place(w.code, 3400, 1580, 700, 330);
    w.descrip = textField(ctl::edtQVVOperadescrip, 100, f.descrip, Upper);
    place(w.descrip, 4200, 1580, 6350, 330);
    keepLocked(w.descrip);

    boldLabel(QStringLiteral("Titu1cal"), "Base de", LabelLeft, 2150);
    boldLabel(ctl::Tit_calculo, "Cálculo", LabelLeft, 2400);
    w.calculo = textField(ctl::edtQVVOperacalculo, 200, f.calculo, Upper);
    w.calculo->setMaxLength(200);
    place(w.calculo, FieldLeft, 2200, 7700, 420);

    boldLabel(ctl::Tit_fecha, "Fecha Instrumento", LabelLeft, 3330);
    w.fecInst = dateField(ctl::edtQVVPdetfecinst, f.PDetFecInst, QStringLiteral("dd/mm/yyyy"));
    place(w.fecInst, FieldLeft, 3280, 1300, 330);
    // The caption is kept so fitSubjectList can move it along with the list.
    QLabel *subjectCaption = boldLabel(ctl::Tit_sujeto, "Sujeto", 4300, 3330);
    w.sujeto
        = listField(ctl::cmbQVVPdetsujeto, m_subjects, deed_frame::subjectItems(), f.PDetSujeto);
    place(w.sujeto, 5100, 3280, 1900, 330);
    // In front of the coloured panel, behind its own captions and fields made after it.
    QFrame *exemptionBox = addBand(ctl::Cuadro1, QColor(192, 192, 192), 7100, 2800, 3500, 1380);
    exemptionBox->raise();
    fitSubjectList(w, subjectCaption, exemptionBox->x());
    QLabel *exemptCaption = boldLabel(ctl::Tit_exento, "Exento", 7200, 2900);
    w.tipExe = listField(ctl::cmbQVVPdettipexe, m_exemptionKinds,
        deed_frame::exemptionKindItems(f.articleCaption), f.PDetTipExe);
    place(w.tipExe, 8250, 2850, 2300, 330);
    // This runs after place(), because the fit starts from the list's placed x and from the
    // caption's and box's geometry.
    fitExemptionKindList(w.tipExe, exemptCaption, exemptionBox);
    boldLabel(ctl::Tit_resol, "Resol Nro", 7200, 3330);
    w.resNro = numberField(ctl::edtQVVPdetresnro, 6, f.PDetResNro, QStringLiteral("#####0;-####0"));
    place(w.resNro, 8250, 3280, 1000, 330);
    boldLabel(ctl::Tit_barra, "/", 9330, 3330);
    w.resAno = numberField(ctl::edtQVVPdetresano, 4, f.PDetResAno, QStringLiteral("###0;-##0"));
    place(w.resAno, 9500, 3280, 800, 330);
    boldLabel(ctl::Tit_porc, "% de Exención", 7200, 3760);
    w.porExe
        = moneyField(ctl::edtQVVPdetporexe, 6, f.PDetPorExe, 6, 2, QStringLiteral("##0.00;-#0.00"));
    place(w.porExe, 8850, 3710, 900, 330);

    boldLabel(ctl::Tit_valfiscal, "Valuación Fiscal", LabelLeft, 4330);
    w.valFis = moneyField(ctl::edtQVVPdetvalfis, 11, f.PDetValFis, 11, 2, Amount11);
    place(w.valFis, FieldLeft, 4280, 1500, 330);
    boldLabel(ctl::Tit_cantanos, "Cant Años", MiddleLabel, 4330);
    w.cantAno = numberField(ctl::edtQVVPdetcantano, 3, f.PDetCantAno, QStringLiteral("##0;-#0"));
    place(w.cantAno, MiddleField, 4280, 600, 330);
    boldLabel(ctl::Tit_masde, "Más de", 7350, 4330);
    // Built by hand rather than through a field helper, so it is not bound to a variable. The
    // panel sets it with showMoreThan and reads it through moreThanBox.
    m_masDe = new QCheckBox(this);
    m_masDe->setObjectName(ctl::chkQVVPdetmasde);
    m_masDe->setTristate(true);
    place(m_masDe, 8150, 4300, 300, 300);

    boldLabel(ctl::Tit_baseimp, "Base Imponible", LabelLeft, 4810);
    w.bImp = moneyField(ctl::edtQVVPdetbimp, 11, f.PDetBImp, 11, 2, Amount11);
    place(w.bImp, FieldLeft, 4760, 1500, 330);
    // The grantors caption and field share the rate caption's and field's place: both pairs are
    // built at MiddleLabel and MiddleField on the same row.
    boldLabel(ctl::Tit_cantotor, "Cant Otorgantes", MiddleLabel, 4810);
    boldLabel(ctl::Tit_alic, "Alícuota (%)", MiddleLabel, 4810);
    w.otorga = numberField(ctl::edtQVVXotorga, 2, f.Xotorga, QStringLiteral("#0;-0"));
    place(w.otorga, MiddleField, 4760, 700, 330);
    w.alic = moneyField(ctl::edtQVVPdetalic, 5, f.PDetAlic, 5, 3, QStringLiteral("0.000;-.000"));
    place(w.alic, MiddleField, 4760, 700, 330);
    boldLabel(ctl::Tit_impcalculado, "Imp Calculado", 7350, 4810);
    w.impCalc = moneyField(ctl::edtQVVPdetimpcalc, 10, f.PDetImpCalc, 10, 2, Amount10);
    place(w.impCalc, 9000, 4760, 1500, 330);

    boldLabel(ctl::Tit_tipocalc, "Tipo Cálculo", LabelLeft, 5240);
    w.tipo2
        = listField(ctl::cmbQVVOperatipo2, m_types, deed_frame::operationTypeItems(), f.Operatipo2);
    place(w.tipo2, FieldLeft, 5190, 1500, 330);
    boldLabel(ctl::Tit_impfijo, "Importe Fijo", MiddleLabel, 5240);
    w.fijo2 = moneyField(
        ctl::edtQVVOperaimpfijo2, 7, f.Operaimpfijo2, 7, 2, QStringLiteral("###0.00;-##0.00"));
    place(w.fijo2, MiddleField, 5190, 1100, 330);

    addBand(QStringLiteral("Rect48"), QColor(192, 192, 192), 3900, 5660, 4400, 450);
    addLabel(QStringLiteral("lbl49"), QStringLiteral("Importe Sellado"), 4050, 5740, 0, 0,
        QStringLiteral("color: #0000c0; font-weight: bold;"));
    w.impSel = moneyField(ctl::edtQVVPdetimpsel, 10, f.PDetImpSel, 10, 2, Amount10);
    place(w.impSel, MiddleField, 5695, 1650, 380);
    // A style of its own draws the background too: locked, it keeps the locked look.
    w.impSel->setStyleSheet(QStringLiteral("QLineEdit { color: #0000c0; font-weight: bold; } "
                                           "QLineEdit:read-only { background: palette(window); }"));
    // These three hold values that are worked out rather than typed, so they stay locked.
    for (QLineEdit *e : { w.alic, w.impCalc, w.impSel })
        keepLocked(e);
    return w;
}
