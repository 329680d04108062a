/*
 * Keeps the rules of the perceive question apart from any widget. start prepares an answer, and
 * answerChosen, reasonChosen, amountLeft and observationsLeft react to each field as it is chosen
 * or left. accept then checks the whole answer again. fits decides whether a stored answer still
 * holds for a new tax, and stored puts the number and year into the plan or the settlement fields.
 * CheckFlag records whether the last amount or observations check failed.
 */
#include "operations/perceive_answer.h"

#include "platform/values/text.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qv_stdfu_mod.h"

namespace perceive_answer {

namespace {

bool notPerceived(const Answer &a)
{
    // Trailing spaces are trimmed, so "N " also counts as not perceived, and any other value
    // counts as perceived.
    return trimRight(a.Xpercibe) == QLatin1String("N");
}

// An amount paid covers the tax when it is no less.
bool amountBelowTax(Currency paid, Currency tax)
{
    // Equal amounts cover the tax: 100 paid on 100 of tax is not below it.
    return paid < tax;
}

bool amountBelowTax(const Answer &a)
{
    return amountBelowTax(a.PDetImpDeu, a.PDetImpSel);
}

} // namespace

QString amountTooLow(Currency PDetImpSel)
{
    return QStringLiteral("Debe Ingresar un Importe mayor o igual al Total Calculado: ")
        + qv_stdfu_mod::FormatPicture(Variant(PDetImpSel), QStringLiteral("######0.00;-#####0.00"));
}

ReasonLook lookOf(int reason)
{
    // Reason 2 gets the payment plan captions with no observations, and every other reason gets
    // the settlement captions, with observations only for reason 4.
    if (reason == 2)
        return { QStringLiteral("Nro Plan Pago"), QStringLiteral("Total Impuesto"), false };
    return { QStringLiteral("Nro Liquidación"), QStringLiteral("Importe Pagado"), reason == 4 };
}

void start(Answer &a)
{
    // The answer is copied before the reset, so only the tax survives, plus the reason, number,
    // year and amount of a not perceived answer.
    const Answer given = a;
    a = Answer();
    a.PDetImpSel = given.PDetImpSel;
    a.Xpercibe = QStringLiteral("S");
    if (!notPerceived(given))
        return;
    a.Xpercibe = QStringLiteral("N");
    // A reason outside 1 to 4 becomes 0, so a stored 7 opens with no reason.
    a.Xrepu = given.Xrepu >= 1 && given.Xrepu <= 4 ? given.Xrepu : qint16(0);
    a.PDetLiqNro = given.PDetLiqNro;
    a.PDetLiqAno = given.PDetLiqAno;
    a.PDetImpDeu = given.PDetImpDeu;
}

void answerChosen(Answer &a)
{
    if (notPerceived(a))
        return;
    a.PDetImpDeu = Currency();
    a.PDetLiqAno = 0;
    a.PDetLiqNro = 0;
    a.CheckFlag = 0;
    // A perceived tax has no reason for not perceiving it.
    a.Xrepu = 0;
    a.PDetObs.clear();
}

void reasonChosen(Answer &a)
{
    if (!lookOf(a.Xrepu).observations)
        a.PDetObs.clear();
}

void amountLeft(Answer &a)
{
    if (!notPerceived(a))
        return;
    a.CheckFlag = 0;
    // Reason 4 lets an amount below the tax through. For example, 80 paid on 100 of tax with
    // reason 1 shows the message and sets CheckFlag.
    if (amountBelowTax(a) && a.Xrepu != 4) {
        messages::info(amountTooLow(a.PDetImpSel));
        a.CheckFlag = 1;
    }
}

void observationsLeft(Answer &a)
{
    // Observations are required only when the tax is not perceived and the amount paid is below
    // it.
    if (!notPerceived(a) || !amountBelowTax(a))
        return;
    if (trimRight(a.PDetObs).isEmpty()) {
        messages::info(TypeObservations);
        a.CheckFlag = 1;
    } else {
        a.CheckFlag = 0;
    }
}

bool accept(Answer &a)
{
    if (!notPerceived(a))
        return true;
    if (amountBelowTax(a) && a.Xrepu != 4) {
        a.CheckFlag = 1;
        messages::info(amountTooLow(a.PDetImpSel));
        return false;
    }
    a.CheckFlag = 0;
    // A number and a year are both required. Reason 4 then also needs observations, and the other
    // reasons need an amount paid above 0. Every other path ends in Incomplete, including after
    // the observations message for reason 4.
    if (a.PDetLiqNro != 0 && a.PDetLiqAno != 0) {
        if (a.Xrepu == 4 && trimRight(a.PDetObs).isEmpty())
            messages::info(TypeObservations);
        else if (a.Xrepu == 4 || a.PDetImpDeu > Currency())
            return true;
    }
    messages::info(Incomplete);
    return false;
}

bool fits(const QString &percibe, qint16 reason, Currency paid, Currency tax)
{
    // For example, "N" with reason 1 and 50 paid on a tax of 80 does not fit, while the same
    // answer on a tax of 0 does.
    return tax <= Currency() || trimRight(percibe) != QLatin1String("N") || reason == 4
        || !amountBelowTax(paid, tax);
}

StoredAnswer stored(
    const QString &percibe, qint16 reason, qint32 number, qint16 year, Currency paid)
{
    // With reason 2, number 15 goes to PDetPlanNro and the settlement number is 0; any other
    // reason does the reverse.
    const bool plan = reason == 2;
    return { percibe, reason, plan ? 0 : number, plan ? qint16(0) : year, plan ? number : 0,
        plan ? year : qint16(0), paid };
}

StoredAnswer untaxed()
{
    return stored(QStringLiteral("N"), 0, 0, 0, Currency());
}

} // namespace perceive_answer
