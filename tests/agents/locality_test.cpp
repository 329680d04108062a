/*
 * Covers four lookups over the LOCALIDAD table: postal code to locality, locality code to postal
 * code, whether a postal code is in use, and the next free locality code. Rows are written with
 * addLocality, and each test starts from an empty TestDatabase. The cases fix the matching rules.
 * A postal code to locality lookup matches stored codes that contain the input, "_" and "%" act as
 * wildcards, trailing blanks are ignored, and when several rows match the highest locality code
 * wins. The in-use check, by contrast, compares whole trimmed codes.
 */
#include "agents/pchequeacodpos_mod.h"
#include "agents/plocaltrae_mod.h"
#include "agents/ppostaltrae_mod.h"
#include "agents/ptraepostal_mod.h"
#include "support/sample_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace samples;

namespace {

// The start values are sentinels. found at -1 and LocDes at "ANTES" let a test tell which outputs
// the lookup actually wrote.
struct Lookup
{
    int found = -1;
    qint16 LocCod = -1;
    QString LocDes = "ANTES";
    qint16 LocProv = -1;
};

Lookup postalToLocality(const QString &postal)
{
    Lookup r;
    PPOSTALTRAE_MOD::Execute(postal, r.LocCod, r.LocDes, r.LocProv, r.found);
    return r;
}

} // namespace

TEST(LocalityLookups, EmptyTable)
{
    TestDatabase tdb;
    const Lookup r = postalToLocality("3000");
    // On an empty table, found is set to 0 and the other outputs keep their sentinels.
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.LocCod, -1);
    EXPECT_EQ(r.LocDes, "ANTES");
    QString pos = "ANTES";
    EXPECT_FALSE(PTRAEPOSTAL_MOD::Execute(qint16(1), pos));
    EXPECT_EQ(pos, "ANTES");
    int flag = -1;
    // flag starts at -1, so reading 0 proves the call wrote it.
    PCHEQUEACODPOS_MOD::Execute("3000", flag);
    EXPECT_EQ(flag, 0);
    qint16 code = 0;
    // With no rows, the next code is the value passed in plus one: 0 gives 1 and 41 gives 42.
    PLOCALTRAE_MOD::Execute(code);
    EXPECT_EQ(code, 1);
    code = 41;
    PLOCALTRAE_MOD::Execute(code);
    EXPECT_EQ(code, 42);
}

TEST(LocalityLookups, PostalCodeToLocalityTakesTheHighestCodeThatContainsIt)
{
    TestDatabase tdb;
    // "3000" is contained in the postal codes of both locality 5 and locality 9. "3000AB" is
    // contained only in locality 5's code.
    addLocality(tdb.db(), 3, "2000", "ROSARIO", 21);
    addLocality(tdb.db(), 5, "S3000ABC", "SANTA FE", 21);
    addLocality(tdb.db(), 9, "13000", "OTRA", 4);
    const struct
    {
        QString input;
        int found;
        int code;
    } cases[] = {
        { "3000", 1, 9 }, // both contain it: the higher code wins
        { "3000AB", 1, 5 }, // only the lower one
        { "S3", 1, 5 }, // characters after it
        { "3000   ", 1, 9 }, // trailing blanks do not count
        { " 3000", 0, -1 }, // a leading blank counts: no stored code has one
        { "2_00", 1, 3 }, // "_" is any one character
        { "S%C", 1, 5 }, // "%" any run
        { "", 1, 9 }, // empty or blank matches every locality
        { "   ", 1, 9 },
        { "4000", 0, -1 },
    };
    for (const auto &c : cases) {
        const Lookup r = postalToLocality(c.input);
        EXPECT_EQ(r.found, c.found) << c.input.toStdString();
        EXPECT_EQ(r.LocCod, c.code) << c.input.toStdString();
        // A miss must leave the description as the caller passed it.
        if (c.found == 0) {
            EXPECT_EQ(r.LocDes, "ANTES");
        }
    }
    // A hit also returns the matching row's description and province, not only its code.
    const Lookup santaFe = postalToLocality("3000AB");
    EXPECT_EQ(santaFe.LocDes, "SANTA FE");
    EXPECT_EQ(santaFe.LocProv, 21);
}

TEST(LocalityLookups, LocalityToPostalCodeNeedsTheExactCode)
{
    TestDatabase tdb;
    // The stored postal code has trailing blanks, and the lookup returns it unchanged.
    addLocality(tdb.db(), 5, "3000  ", "SANTA FE");
    QString pos = "ANTES";
    EXPECT_TRUE(PTRAEPOSTAL_MOD::Execute(qint16(5), pos));
    EXPECT_EQ(pos, "3000  ");
    pos = "ANTES";
    // The seek lands on code 5, which is not code 4.
    EXPECT_FALSE(PTRAEPOSTAL_MOD::Execute(qint16(4), pos));
    EXPECT_EQ(pos, "ANTES");
}

TEST(LocalityLookups, PostalCodeInUseComparesTrimmedAndCountsEveryRow)
{
    TestDatabase tdb;
    addLocality(tdb.db(), 5, "3000", "SANTA FE");
    addLocality(tdb.db(), 9, "13000", "OTRA");
    const struct
    {
        QString input;
        int flag;
    } cases[] = { { "3000", 1 }, { "  3000  ", 1 }, { "300", 0 }, { "13000", 1 }, { "", 0 } };
    for (const auto &c : cases) {
        int flag = -1;
        PCHEQUEACODPOS_MOD::Execute(c.input, flag);
        EXPECT_EQ(flag, c.flag) << c.input.toStdString();
    }
}

// The codes go in out of order. The result, 18, follows the largest code, 17, not the last code
// inserted.
TEST(LocalityLookups, NextLocalityCodeIsTheHighestPlusOne)
{
    TestDatabase tdb;
    addLocality(tdb.db(), 2, "1", "A");
    addLocality(tdb.db(), 17, "2", "B");
    addLocality(tdb.db(), 5, "3", "C");
    qint16 code = 0;
    EXPECT_TRUE(PLOCALTRAE_MOD::Execute(code));
    EXPECT_EQ(code, 18);

    // The last code the field holds is given once; after it there is none left.
    ScriptedMessages msgs;
    // 32767 is the largest qint16. It is handed out once; after that the call returns false,
    // leaves code at 0 and shows FullMessage.
    addLocality(tdb.db(), 32766, "4", "D");
    EXPECT_TRUE(PLOCALTRAE_MOD::Execute(code));
    EXPECT_EQ(code, 32767);
    EXPECT_TRUE(msgs.texts().isEmpty());
    addLocality(tdb.db(), 32767, "5", "E");
    code = 0;
    EXPECT_FALSE(PLOCALTRAE_MOD::Execute(code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(msgs.texts(), QStringList { PLOCALTRAE_MOD::FullMessage });
}
