// Sample rows for the tests: rows written straight into the test database, row counts, and a
// complete agent as its store takes it.
#pragma once

#include "agents/pgrabamae_mod.h"
#include "platform/db/table_cursor.h"
#include "platform/values/text.h"
#include "runtime/data/record_access.h"
#include "support/table_rows.h"

#include <QPair>
#include <gtest/gtest.h>

namespace samples {

using table_rows::I;
using table_rows::insert;
using table_rows::L;
using table_rows::Row;

// Rows of the table, or only those of one agent (right-trimmed code).
inline int count(db::Database &d, const QString &table, const QString &agent = QString())
{
    db::TableCursor c(d, table);
    EXPECT_TRUE(c.open());
    int n = 0;
    for (; !c.eof(); c.moveNext()) {
        if (agent.isNull() || trimRight(c.text("MaeAgente")) == agent)
            ++n;
    }
    return n;
}

inline void addLocality(
    db::Database &d, int code, const QString &postal, const QString &name, int province = 1)
{
    insert(d, "LOCALIDAD",
        { { "LocCod", I(code) }, { "LocProv", I(province) }, { "LocDes", name },
            { "LocPos", postal } });
}

// An agent (a titular) whose every field is filled and passes the form's checks.
inline PGRABAMAE_MOD::Agent sampleAgent(
    const QString &code = QStringLiteral("S-1"), qint64 cuit = 20111111112LL)
{
    PGRABAMAE_MOD::Agent a;
    a.MaeAgente = code;
    a.MaeNombre = "PEREZ JUAN";
    a.MaeCuit = Currency::fromInt(cuit);
    a.MaeTit_ads = "T";
    a.MaeNroReg = 12;
    a.MaeLet = "AB";
    a.MaeRec = 3;
    a.MaeReg = 123456;
    a.MaeFecIni = *Date::fromYmd(2014, 3, 1);
    a.MaeCalle = "SAN MARTIN";
    a.MaePuerta = 1234;
    a.MaePiso = "2";
    a.MaeDpto = "B";
    a.MaeOfic = "";
    a.LocCod = 5;
    a.MaeTel = "4221234";
    a.MaeMail = "perez@example.com";
    a.MaeTipo = "A";
    a.MaeEscNro = 100;
    a.MaeEscAno = 2014;
    a.MAEESCBNRO = 0;
    a.MAEESCBANO = 2014;
    a.MaeBolPago = 7;
    a.MaeConsNro = 50;
    a.MaeConsAno = 2014;
    return a;
}

// A row of MAESTRO with only what the agent list shows.
inline void addListedAgent(db::Database &d, const QString &code, const QString &name, qint64 cuit,
    const QString &titAds = QStringLiteral("T"))
{
    insert(d, "MAESTRO",
        { { "MaeAgente", code }, { "MaeNombre", name }, { "MaeCuit", Currency::fromInt(cuit) },
            { "MaeTit_ads", titAds } });
}

} // namespace samples
