// Declarations written straight into a test database beside the deeds of deed_rows, one field of
// a declaration read back, and the fixture every declaration test starts from.
#pragma once

#include "support/deed_rows.h"
#include "support/readable_texts.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace declarations_test {

using namespace deed_rows;

inline Variant money(const char *text)
{
    return *Currency::fromText(QString::fromLatin1(text));
}

class DeclarationsTest : public ::testing::Test
{
protected:
    // A DECLARA row of agent S-1, period 2024/09 unless the extra fields say otherwise.
    void addDeclaration(int sec, const Row &extra = {})
    {
        insert(tdb.db(), "DECLARA",
            Row { { "MaeAgente", "S-1" }, { "DecAno", I(2024) }, { "DecMes", I(9) },
                { "DecSec", I(sec) } }
                + extra);
    }
    Variant declarationField(
        int sec, const QString &name, const QString &agent = "S-1", int year = 2024, int month = 9)
    {
        return field(tdb.db(), "DECLARA", "IDECLARA", { agent, I(year), I(month), I(sec) }, name);
    }
    // A deed of the declaration S-1 2024/09 with that sequence, protocol and number.
    static Deed deed(int sec, const QString &pro, int nro)
    {
        Deed d;
        d.pro = pro;
        d.nro = nro;
        d.sec = qint16(sec);
        return d;
    }
    void refuse(const char *when, const char *table)
    {
        ASSERT_TRUE(
            tdb.db().execute(QStringLiteral("CREATE TRIGGER refuse %1 ON %2 "
                                            "BEGIN SELECT RAISE(ABORT, 'forced failure'); END")
                                 .arg(QString::fromLatin1(when), QString::fromLatin1(table))));
    }

    TestDatabase tdb;
    ScriptedMessages msgs;
};

} // namespace declarations_test
