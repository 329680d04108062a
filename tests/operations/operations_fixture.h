// Shared helpers of the operation tests: amounts written as text, dates, a deed's entry state.
#pragma once

#include "operations/operation_entry.h"
#include "operations/stamp_tax.h"

#include <gtest/gtest.h>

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

} // namespace operations_test

inline void PrintTo(const Currency &c, std::ostream *os)
{
    *os << c.toText().toStdString();
}
