// Shared helpers of the operation tests: amounts written as text, dates, a deed's entry state.
#pragma once

#include "operations/operation_entry.h"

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
    e.MaeAgente = QStringLiteral("AG01");
    e.PCabEsPro = QStringLiteral("A");
    e.PCabEsNro = 120;
    e.PCabEsAno = qint16(deed.year());
    e.PCabFecha = deed;
    e.OperaNro = code;
    e.acceptedCode = code;
    e.OperaTipo = 1;
    e.OperaAlic = C(alic);
    e.OperaMinimo = C(minimo);
    e.OperaImpFijo = C(fijo);
    return e;
}

} // namespace operations_test

inline void PrintTo(const Currency &c, std::ostream *os)
{
    *os << c.toText().toStdString();
}
