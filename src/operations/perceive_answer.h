// The answers of the perceive question (whether the agent perceived the stamp tax, and if not
// why, under which settlement or payment plan and how much was paid) and the checks that decide
// when they are complete, free of widgets so the dialog only shows them.
#pragma once

#include "platform/values/currency.h"

#include <QString>

namespace perceive_answer {

struct Answer
{
    QString Xpercibe; // "S" perceived, "N" not perceived
    qint16 Xrepu = 0; // reason not perceived, 0 to 4
    qint32 PDetLiqNro = 0;
    qint16 PDetLiqAno = 0;
    Currency PDetImpDeu;
    QString PDetObs;
    int CheckFlag = 0; // the last amount or observations check failed
    Currency PDetImpSel; // the operation's stamp tax
};

// The captions and the observations that follow the reason.
struct ReasonLook
{
    QString numberCaption; // Tit2
    QString amountCaption; // Tit3
    bool observations = false;
};
ReasonLook lookOf(int reason);

// The dialog opens on the answer it is given, the line's: not perceived with its reason,
// number, year and amount; any other answer as perceived, nothing else.
void start(Answer &a);
// "Sí" zeroes the number, year and amount and forgets the reason and the check; "No" keeps them.
void answerChosen(Answer &a);
// Only reason 4 keeps observations.
void reasonChosen(Answer &a);
// Leaving the amount (answer "N" only): below the tax without reason 4 is refused.
void amountLeft(Answer &a);
// Leaving the observations (answer "N" with an amount below the tax): they must be typed.
void observationsLeft(Answer &a);
// The accept, each failure shown: true when the answers are complete. The amounts are checked
// again here, so an amount changed and not left again cannot slip through.
bool accept(Answer &a);

// Whether a stored answer still holds for a tax: perceived, not perceived for other causes
// (reason 4), or with an amount paid that covers the tax; always for no tax.
bool fits(const QString &percibe, qint16 reason, Currency paid, Currency tax);

// A stored line's answer to the perceive question (the number and year go to the payment plan's
// fields for reason 2, to the settlement's otherwise).
struct StoredAnswer
{
    QString PDetPercibe;
    qint16 PDetNoPerc = 0;
    qint32 PDetLiqNro = 0;
    qint16 PDetLiqAno = 0;
    qint32 PDetPlanNro = 0;
    qint16 PDetPlanAno = 0;
    Currency PDetImpDeu;

    // The number and year the perceive question shows: the payment plan's for reason 2.
    qint32 number() const { return PDetNoPerc == 2 ? PDetPlanNro : PDetLiqNro; }
    qint16 year() const { return PDetNoPerc == 2 ? PDetPlanAno : PDetLiqAno; }

    bool operator==(const StoredAnswer &) const = default;
};

// The answer as a line stores it: the number and year in the payment plan's fields for reason 2.
StoredAnswer stored(
    const QString &percibe, qint16 reason, qint32 number, qint16 year, Currency paid);
// A line without tax is stored not perceived, nothing asked: no reason, number or amount paid.
StoredAnswer untaxed();

// "Debe Ingresar un Importe mayor o igual al Total Calculado", with that total.
QString amountTooLow(Currency PDetImpSel);
inline const QString TypeObservations = QStringLiteral("Debe Ingresar Observaciones!");
inline const QString Incomplete = QStringLiteral("Complete los valores. No Graba");

} // namespace perceive_answer
