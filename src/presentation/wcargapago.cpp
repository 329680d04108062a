/*
 * A modal dialog where the user enters a payment date, a settlement number and a settlement year
 * for one deed's slip. The slip number it shows comes from the caller. The other three values live
 * in members that initAll resets and the edit fields are bound to. The store action checks the
 * three values, then passes the deed key from params and the three values to
 * PGRABAPAGOBOLETA_MOD::Execute, and asks the dialog to exit. Leaving the date field also warns
 * when it is empty.
 */
#include "presentation/wcargapago.h"

#include "presentation/pgrabapagoboleta_mod.h"
#include "runtime/dialogs/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel *label(const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

} // namespace

WCARGAPAGO::WCARGAPAGO()
    : ParamPanel(QStringLiteral("WCARGAPAGO"), Menu::Default, true)
{
    setWindowTitle(QStringLiteral("Carga Datos del Pago"));
    // 5175 x 2175 twips, widened for the larger type of this desktop.
    setFixedSize(430, 150);

    label(QStringLiteral("Nro Boleta de Pago Anticipado"), this, QRect(12, 16, 200, 24));
    QLineEdit *slip = numberField(
        QStringLiteral("edtQVVPcabboleta"), 6, &params.PCabBoleta, QStringLiteral("#####0;-####0"));
    // The slip number is shown only: read-only, and with no focus, so tabbing from field to field
    // skips it.
    slip->setReadOnly(true);
    slip->setFocusPolicy(Qt::NoFocus);
    slip->setGeometry(216, 16, 60, 24);

    label(QStringLiteral("Fecha de Pago"), this, QRect(12, 52, 200, 24));
    m_date = dateField(
        QStringLiteral("edtQVVPcabbolfpago"), &m_PCabBolFPago, QStringLiteral("dd/mm/yyyy"));
    m_date->setGeometry(216, 52, 90, 24);

    label(QStringLiteral("Nro Liquidación"), this, QRect(12, 88, 200, 24));
    numberField(
        QStringLiteral("edtQVVPcabbolnliq"), 6, &m_PCabBolNLiq, QStringLiteral("#####0;-####0"))
        ->setGeometry(216, 88, 60, 24);
    label(QStringLiteral("/"), this, QRect(280, 88, 8, 24));
    numberField(QStringLiteral("edtQVVPcabbolaliq"), 4, &m_PCabBolALiq, QStringLiteral("###0;-##0"))
        ->setGeometry(290, 88, 48, 24);

    // The store button runs save(); its caption and id are the same text.
    Action store = saveAction([this] { save(); });
    store.caption = store.id = QStringLiteral("Grabar");
    store.toolTip = QStringLiteral("Grabar");
    addButton(QStringLiteral("Grabo"), store)->setGeometry(344, 12, 76, 38);
    addButton(QStringLiteral("Btn_cancel"), cancelAction())->setGeometry(344, 58, 76, 38);

    setDateRefusalTitle(QStringLiteral("CargaPago"));
    // The date is checked as soon as the field is left, which is earlier than save() checks it.
    onLeave(m_date, [this] { dateLeft(); });
}

int WCARGAPAGO::QVObjDsp(QString &MaeAgente, qint16 &PCabEsAno, qint16 &PCabEsBis,
    qint32 &PCabEsNro, QString &PCabEsPro, qint16 &PCabEsSec, qint32 &PCabBoleta)
{
    // Nothing is copied back after the dialog closes, so the caller's references keep their
    // values.
    WCARGAPAGOParams p { MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec,
        PCabBoleta };
    return QVObjDsp(p);
}

void WCARGAPAGO::initAll()
{
    // EmptyDate and 0 are exactly what save() treats as missing, so with these starting values all
    // three entries are required.
    m_PCabBolFPago = EmptyDate;
    m_PCabBolNLiq = 0;
    m_PCabBolALiq = 0;
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

void WCARGAPAGO::dateLeft()
{
    display();
    if (m_PCabBolFPago.isEmpty())
        messages::info(DateMissing);
}

void WCARGAPAGO::save()
{
    ReadEditedFields();
    bool complete = true;
    // The checks below do not stop at the first gap, so each missing value shows its own message.
    // For example, with no date and no year the user sees the date message and then the year
    // message, in that order.
    const auto refuse = [&](const QString &text) {
        display();
        messages::info(text);
        complete = false;
    };
    if (m_PCabBolFPago.isEmpty())
        refuse(DateMissing);
    // Only 0 counts as missing here.
    if (m_PCabBolNLiq == 0)
        refuse(NumberMissing);
    if (m_PCabBolALiq == 0)
        refuse(YearMissing);
    // An incomplete entry stores nothing and leaves the dialog open for correction.
    if (!complete) {
        display();
        return;
    }
    const WCARGAPAGOParams &p = params;
    callProcedure([&] {
        // The settlement year goes before the date and the number goes last, which is not the
        // order of the fields on screen.
        PGRABAPAGOBOLETA_MOD::Execute(p.MaeAgente, p.PCabEsPro, p.PCabEsNro, p.PCabEsAno,
            p.PCabEsBis, p.PCabEsSec, m_PCabBolALiq, m_PCabBolFPago, m_PCabBolNLiq);
    });
    // The dialog closes after the call whatever the store did.
    requestExit();
}
