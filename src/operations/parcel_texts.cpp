/*
 * Builds the Spanish messages that a parcels correction shows about the operation lines taking the
 * parcels' total. followQuestion writes one line for each follower, with its code, its caption,
 * and its new and old valuation and stamp tax. It then names the followers whose perceive question
 * must be asked again, and ends by asking whether to store. The other functions build single
 * notices, and every amount is formatted through the same two-decimal picture.
 */
#include "operations/parcel_texts.h"

#include "operations/stamp_tax.h"
#include "runtime/format/qv_stdfu_mod.h"

namespace deed_parcels {

namespace {

QString amount(Currency value)
{
    // The picture gives two decimals, with a minus sign for negatives.
    return qv_stdfu_mod::FormatPicture(
        Variant(value), QStringLiteral("#########0.00;-########0.00"));
}

// Codes 12 and 40 give "12, 40", and an empty list gives an empty string.
QString codeList(const QList<StandingLine> &lines)
{
    QStringList codes;
    for (const StandingLine &l : lines)
        codes << QString::number(l.code);
    return codes.join(QStringLiteral(", "));
}

} // namespace

QString followQuestion(const QList<Follower> &followers)
{
    QString text = QStringLiteral("Cambia el Importe Total de las Partidas y con él las "
                                  "Operaciones que lo toman:");
    // Only followers with needsAnswer are collected, in the followers' order, so they can be named
    // once after all the lines.
    QList<StandingLine> asked;
    for (const Follower &f : followers) {
        // The code comes from before. The caption depends on that code and PDetTipo, and each new
        // amount is followed by the old one in parentheses.
        text += QStringLiteral("\nOperación %1: %2 %3 (era %4), Importe Sellado %5 (era %6)")
                    .arg(QString::number(f.before.code),
                        stamp_tax::totalCaption(f.before.code, f.PDetTipo), amount(f.PDetValFis),
                        amount(f.before.PDetValFis), amount(f.PDetImpSel),
                        amount(f.before.PDetImpSel));
        if (f.needsAnswer)
            asked << f.before;
    }
    // The wording is singular or plural by the count of asked lines, and with none the sentence is
    // left out.
    if (!asked.isEmpty())
        text
            += (asked.size() == 1 ? QStringLiteral("\nLa Operación %1 pide responder de nuevo")
                                  : QStringLiteral("\nLas Operaciones %1 piden responder de nuevo"))
                   .arg(codeList(asked))
            + QStringLiteral(" si se percibió el impuesto.");
    return text + QStringLiteral("\nGraba las Partidas y las Operaciones?");
}

QString answerAgain(const Follower &follower)
{
    return QStringLiteral("Operación %1: Importe Sellado %2. Responda si se percibió el impuesto.")
        .arg(QString::number(follower.before.code), amount(follower.PDetImpSel));
}

QString noTotalLeft(const QList<StandingLine> &lines)
{
    // One line gives "La Operación 12 toma", and several give "Las Operaciones 12, 40 toman".
    return (lines.size() == 1 ? QStringLiteral("La Operación %1 toma")
                              : QStringLiteral("Las Operaciones %1 toman"))
               .arg(codeList(lines))
        + QStringLiteral(" el Importe Total de las Partidas: no pueden quedar sin importe.");
}

QString notInNomenclator(qint16 code)
{
    return QStringLiteral("La Operación %1 no está en el Nomenclador: su impuesto no "
                          "se puede calcular con el nuevo Importe Total.")
        .arg(code);
}

} // namespace deed_parcels
