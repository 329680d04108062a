// Shared helpers of the operation tests: amounts written as text, dates, a deed's entry state.
#pragma once

#include "operations/code_gate.h"
#include "operations/deed_parcels.h"
#include "operations/operation_entry.h"
#include "operations/operation_host.h"
#include "operations/parcel_draft.h"
#include "operations/parcel_texts.h"
#include "operations/pgrabadatospadron_mod.h"
#include "operations/pgrabadetalle_mod.h"
#include "operations/pgrabainmue_mod.h"
#include "operations/stamp_tax.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/record_access.h"
#include "support/in_transaction.h"
#include "support/readable_texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace operations_test {

inline Currency C(const char *text)
{
    return *Currency::fromText(QString::fromLatin1(text));
}

inline Date D(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}

// An operation of the code on a deed of the date, with the values in force already chosen.
inline operations::OperationEntry entry(qint16 code, const char *alic = "0",
    const char *minimo = "0", const char *fijo = "0", Date deed = D(2014, 6, 2))
{
    operations::OperationEntry e;
    e.deed = { QStringLiteral("AG01"), qint16(deed.year()), 0, 120, QStringLiteral("A"), 1 };
    e.PCabFecha = deed;
    e.OperaNro = code;
    e.acceptedCode = code;
    e.shownCode = code;
    e.OperaTipo = 1;
    e.OperaAlic = C(alic);
    e.OperaMinimo = C(minimo);
    e.OperaImpFijo = C(fijo);
    return e;
}

// A typed operation "Gravada" with its base and rate, each field left in turn.
inline void typeBaseAndRate(operations::OperationEntry &e, const char *base, const char *rate)
{
    e.Operatipo2 = 1;
    stamp_tax::calculationType9999(e);
    e.PDetBImp = C(base);
    stamp_tax::baseExit(e);
    e.Pdetalic2 = C(rate);
    stamp_tax::rate9999Exit(e);
}

// One nomenclator row: its rates (fractions), minimums and fixed amounts by period.
struct Opera
{
    qint16 code;
    int tipo = 1;
    const char *alic = "0.01", *minimo = "0", *fijo = "0";
    const char *alic2015 = "0.012", *min2015 = "0", *fijo2015 = "0";
    const char *alic2016 = "0.015", *min2016 = "0", *fijo2016 = "0";
    const char *alic2017 = "0.02", *min2017 = "0", *fijo2017 = "0";
    int inmue = 0;
    const char *calculo = ""; // the text of its base of calculation
};

inline void addOpera(db::Database &db, const Opera &o)
{
    db::TableCursor c(db, "OPERA", "IOPERA");
    ASSERT_TRUE(c.open());
    const auto st = record_access::insertRow(c, [&](db::TableCursor &r) {
        return r.setValue("OperaNro", Variant::integer(o.code))
            && r.setValue("OperaDescrip", QStringLiteral("OPERACION %1").arg(o.code))
            && r.setValue("OperaTipo", Variant::integer(qint16(o.tipo)))
            && r.setValue("OperaAlic", C(o.alic)) && r.setValue("OperaMinimo", C(o.minimo))
            && r.setValue("OperaImpFijo", C(o.fijo)) && r.setValue("OperaAlic2015", C(o.alic2015))
            && r.setValue("OperaMin2015", C(o.min2015))
            && r.setValue("OperaFijo2015", C(o.fijo2015))
            && r.setValue("OperaAlic2016", C(o.alic2016))
            && r.setValue("OperaMin2016", C(o.min2016))
            && r.setValue("OperaFijo2016", C(o.fijo2016))
            && r.setValue("OperaAlic2017", C(o.alic2017))
            && r.setValue("OperaMin2017", C(o.min2017))
            && r.setValue("OperaFijo2017", C(o.fijo2017))
            && r.setValue("OperaInmue", Variant::integer(qint16(o.inmue)))
            && r.setValue("OperaCalculo", QString::fromUtf8(o.calculo));
    });
    ASSERT_TRUE(st.ok()) << st.error.text.toStdString();
}

// Answers in the panel's place: the parcels total to give back and the perceive answer.
class Host : public operations::OperationHost
{
public:
    // As the parcels panel's Grabar: on parcels no stored line stands on, the clerk's parcels
    // (one line of the total) go back to the entry, to be stored with its line.
    void takeParcels(operations::OperationEntry &e) override
    {
        ++parcelCalls;
        e.PPadTotal = parcelsTotal;
        deed_parcels::Stored s;
        if (parcelsTotal > Currency() && deed_parcels::read(e.deed, s) && s.standing.isEmpty()) {
            deed_parcels::ParcelLine l;
            l.PPadImporte = parcelsTotal;
            l.PPadTInmue = QStringLiteral("U");
            e.taken = { true, s,
                { deed_parcels::Parcel { s.sets.isEmpty() ? qint16(1) : s.sets.first(), 1, l } } };
        }
    }
    bool askPerceive(operations::OperationEntry &e) override
    {
        ++questions;
        asked = e.PDetImpSel;
        askedLine = e;
        if (!accept)
            return false;
        e.PDetPercibe = QStringLiteral("S");
        return true;
    }
    void setStatusText(const QString &text) override { status = text; }

    Currency parcelsTotal;
    bool accept = true;
    int parcelCalls = 0;
    int questions = 0;
    Currency asked;
    operations::OperationEntry askedLine; // the values on the panel when it asked
    QString status;
};

// A fresh panel for a deed of the date; today is well after it.
inline operations::OperationEntry opened(Date deed, Date today = D(2017, 6, 30))
{
    operations::OperationEntry e;
    e.deed = { QStringLiteral("AG01"), qint16(deed.year()), 0, 55, QStringLiteral("A"), 1 };
    e.PCabFecha = deed;
    code_gate::start(e, today);
    return e;
}

inline operations::Outcome enterCode(operations::OperationEntry &e, Host &host, int code)
{
    e.OperaNro = qint16(code);
    return code_gate::codeExit(e, host);
}

inline int storedLines(db::Database &db)
{
    db::TableCursor c(db, "PERDETA", "IPERDETA", true);
    EXPECT_TRUE(c.open());
    int n = 0;
    for (; !c.eof(); c.moveNext())
        ++n;
    return n;
}

struct StoredLine
{
    qint64 number = 0;
    qint64 code = 0;
    QString description, percibe, calculation, provincial;
    Currency rate, base, valuation, calculated, stamped;
    qint64 type = 0;
    Date deadline = EmptyDate;
    qint64 subject = 0, years = 0, moreThan = 0, resolution = 0, resolutionYear = 0;
    Currency exemption;
};

inline QList<StoredLine> storedLinesOf(db::Database &db)
{
    QList<StoredLine> all;
    db::TableCursor c(db, "PERDETA", "IPERDETA", true);
    EXPECT_TRUE(c.open());
    for (; !c.eof(); c.moveNext()) {
        StoredLine l;
        l.number = c.number("PDetNro");
        l.code = c.number("PDetOperaNro");
        l.description = c.text("PDetOperaDesc");
        l.percibe = c.text("PDetPercibe");
        l.calculation = c.text("PDetOperaCalc");
        l.provincial = c.text("PDetProvin");
        l.rate = c.currency("PDetAlic");
        l.base = c.currency("PDetBImp");
        l.valuation = c.currency("PDetValFis");
        l.calculated = c.currency("PDetImpCalc");
        l.stamped = c.currency("PDetImpSel");
        l.type = c.number("PDetTipo");
        l.deadline = c.date("PDetFecVen");
        l.subject = c.number("PDetSujeto");
        l.years = c.number("PDetCantAno");
        l.moreThan = c.number("PDetMasDe");
        l.resolution = c.number("PDetResNro");
        l.resolutionYear = c.number("PDetResAno");
        l.exemption = c.currency("PDetPorExe");
        all << l;
    }
    return all;
}

} // namespace operations_test

inline void PrintTo(const Currency &c, std::ostream *os)
{
    *os << c.toText().toStdString();
}

namespace operations_test {

// A correction of the deed's parcels as stored now: one line of the amount added, the lines that
// stand on them following its new total.
inline deed_parcels::Correction addingParcel(
    const operations::DeedKey &deed, const char *amount, const Date &deedDate)
{
    deed_parcels::Correction c;
    c.deed = deed;
    EXPECT_TRUE(deed_parcels::read(deed, c.before));
    deed_parcels::Draft draft;
    draft.reset(c.before);
    deed_parcels::ParcelLine l;
    l.PPadImporte = C(amount);
    l.PPadTInmue = QStringLiteral("U");
    draft.add(l);
    c.parcels = draft.parcels();
    QString refusal;
    EXPECT_TRUE(deed_parcels::follow(c.before, draft.total(), deedDate, &c.followers, &refusal))
        << refusal.toStdString();
    return c;
}

// The declarations floor as a correction of parcels sees it, for the tests of this floor: every
// deed may change (unless told why not) and the recount is counted; taken away at the end, as no
// correction is stored without it.
class DeclarationsLink
{
public:
    DeclarationsLink()
    {
        deed_parcels::DeclarationLink l;
        l.mayChange
            = [this](db::Database &, const operations::DeedKey &, QString *refusal, db::DbError *) {
                  *refusal = refused;
                  return refused.isEmpty();
              };
        l.recount = [this](db::Database &, const operations::DeedKey &, db::DbError *) {
            ++recounts;
            return true;
        };
        deed_parcels::setDeclarationLink(l);
    }
    ~DeclarationsLink() { deed_parcels::setDeclarationLink({}); }

    QString refused;
    int recounts = 0;
};

// A parcel line of the deed, through the parcel store.
inline void storeParcelLine(const operations::DeedKey &deed, const char *amount)
{
    qint16 set = 0, line = 0;
    deed_parcels::ParcelLine l;
    l.PPadImporte = C(amount);
    l.PPadTInmue = QStringLiteral("U");
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
        return PGRABADATOSPADRON_MOD::storeOn(dbase, deed, set, l, line);
    }).ok());
}

// Parcels of the total recorded for the code, and a perceived line of that code standing on them
// with a tax of 18.00; more sets what else the line holds.
inline void standingLineOf(const operations::DeedKey &deed, qint16 code, const char *total,
    const std::function<void(PGRABADETALLE_MOD::Line &)> &more = {})
{
    storeParcelLine(deed, total);
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
        return PGRABAINMUE_MOD::recordOn(dbase, deed, code, C(total), error);
    }).ok());
    PGRABADETALLE_MOD::Line l;
    l.deed = deed;
    l.OperaNro = code;
    l.PDetValFis = C(total);
    l.PDetImpSel = C("18");
    l.PDetPercibe = QStringLiteral("S");
    l.PDetPartidas = 1;
    if (more)
        more(l);
    ASSERT_TRUE(PGRABADETALLE_MOD::Execute(l));
}

} // namespace operations_test
