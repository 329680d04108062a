/*
 * Edits one VENAGENTE row, keyed by year, month and due-day group through IVENAGENTE. The
 * constructor creates the boxes, binds them by number in tab order and lays them out.
 * keyParameters gives the row to open from the caller's parameters, and selectKey opens WQV00J0's
 * list over the screen's key values. The description is shown but never editable; of the non-key
 * fields, only the date can be edited.
 */
#include "reference/tvenagente.h"

#include "reference/reference_parts.h"
#include "reference/wqv00j0.h"
#include "runtime/fields/field_look.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace reference_parts;

namespace {

// The date's field number, which comes after the three keys and the description (4).
constexpr int DateBound = 5;

} // namespace

TVENAGENTE::TVENAGENTE()
    : ParamPanel(QStringLiteral("TVENAGENTE"),
        { QStringLiteral("VENAGENTE"), QStringLiteral("IVENAGENTE"), true, true })
{
    setWindowTitle(QStringLiteral("Vencimiento de Presentaciones"));

    // In order of creation: the key (disabled), the description (read-only, which Tab passes
    // by), the date.
    auto *year = numberField(QStringLiteral("edtQVA163"), 4, &A163VenAno, YearPicture);
    auto *month = numberField(QStringLiteral("edtQVA164"), 2, &A164VenMes, TwoDigitPicture);
    auto *group = numberField(QStringLiteral("edtQVA166"), 2, &A166VenDia, TwoDigitPicture);
    auto *desc = new QLineEdit(this);
    desc->setObjectName(QStringLiteral("edtQVA167"));
    // Twenty characters, the same as the width the box is given below.
    desc->setMaxLength(20);
    desc->setReadOnly(true);
    field_look::showReadOnlyState(*desc);
    desc->setMinimumWidth(field_look::widthForCharacters(*desc, 20));
    // Bound, but handed to shownField rather than field, so it is only displayed.
    const int descField = bindText(desc, &A167VenDes);
    // Read-only, yet a click takes the focus off the date: what is typed next goes nowhere
    // rather than over the date. Tab passes it by, as every read-only field.
    desc->setFocusPolicy(Qt::ClickFocus);
    auto *date = dateField(QStringLiteral("edtQVA165"), &A165VenFec, DatePicture);

    // Bound in tab order: 1 year, 2 month, 3 group, 4 description, 5 date.
    keyField(1, QStringLiteral("VenAno"));
    keyField(2, QStringLiteral("VenMes"));
    keyField(3, QStringLiteral("VenDia"));
    field(DateBound, QStringLiteral("VenFecha"));
    setDateRefusalTitle(QStringLiteral("VenAgente"));
    shownField(descField, QStringLiteral("VenDesc"));

    auto *confirm = new QPushButton(this);
    confirm->setObjectName(QStringLiteral("Grabo"));
    auto *cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("Btn_cancel"));
    setButtons(confirm, cancel);

    // The period reads month "/" year.
    auto *period = new QHBoxLayout;
    period->addWidget(month);
    period->addWidget(new QLabel(QStringLiteral("/"), this));
    period->addWidget(year);
    period->addStretch(1);
    auto *grid = new QGridLayout;
    grid->addWidget(boldLabel(QStringLiteral("Periodo"), this), 0, 0);
    grid->addLayout(period, 0, 1);
    grid->addWidget(boldLabel(QStringLiteral("Dia Present."), this), 1, 0);
    grid->addWidget(group, 1, 1, Qt::AlignLeft);
    grid->addWidget(boldLabel(QStringLiteral("Fecha Venc."), this), 2, 0);
    grid->addWidget(date, 2, 1, Qt::AlignLeft);
    grid->addWidget(boldLabel(QStringLiteral("Descripción"), this), 3, 0);
    grid->addWidget(desc, 3, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
}

int TVENAGENTE::QVObjDsp(qint16 &VenAno, qint16 &VenMes, qint16 &VenDia)
{
    // The caller's values are copied in and nothing is copied back, so the caller's variables stay
    // as they were.
    TVenAgenteParams p { VenAno, VenMes, VenDia };
    return QVObjDsp(p);
}

void TVENAGENTE::initAll()
{
    // Clears every screen value before a row is loaded into them.
    A163VenAno = A164VenMes = A166VenDia = 0;
    A165VenFec = EmptyDate;
    A167VenDes.clear();
    setBackground(QStringLiteral(".\\Kolva3.jpg"));
}

QList<Variant> TVENAGENTE::keyParameters() const
{
    // The key comes from the caller's parameters rather than the screen values, so the form opens
    // on the row it was asked for.
    return { Variant::integer(params.VenAno), Variant::integer(params.VenMes),
        Variant::integer(params.VenDia) };
}

bool TVENAGENTE::selectKey()
{
    // The screen's key variables are passed by reference; the result is ignored and true is
    // returned either way.
    WQV00J0::QVObjDsp(A163VenAno, A164VenMes, A166VenDia);
    return true;
}
