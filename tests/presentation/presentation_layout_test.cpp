/*
 * Tests the text layout of the presentation file, where fileText joins a record's type and fields
 * with '|'. A table of cases checks that each number notation writes exactly its width, with
 * half-up rounding and cutting when a value overflows. Other tests check dates and the characters
 * a text may hold. They also build the header, agent, declaration and deed records from RowValues
 * and check their order and contents, and that a text the file cannot carry is refused with its
 * record type and field named.
 */
#include "presentation/presentation_layout.h"

#include <gtest/gtest.h>

using namespace presentation_layout;

namespace {

// The parse result is dereferenced without a check, so every text passed here must be a valid
// amount.
Currency money(const char *text)
{
    return *Currency::fromText(QString::fromLatin1(text));
}

// One row of the notation table: name is the test's name and what PrintTo shows, write is one of
// the adapters below, and expected must be exactly width characters long.
struct NotationCase
{
    const char *name;
    QString (*write)(const Variant &, int);
    Variant value;
    int width;
    const char *expected;
};

// The adapters give the three notations one signature so a single table can drive them; cents and
// rate take a Currency, so the Variant is converted first.
QString asWhole(const Variant &v, int w)
{
    return wholeNumber(v, w);
}
QString asCents(const Variant &v, int w)
{
    return cents(v.toCurrency(), w);
}
QString asRate(const Variant &v, int w)
{
    return rate(v.toCurrency(), w);
}

// Without this, gtest would print a failing parameter as raw bytes instead of its case name.
void PrintTo(const NotationCase &c, std::ostream *os)
{
    *os << c.name;
}

class Notations : public ::testing::TestWithParam<NotationCase>
{
};

TEST_P(Notations, WriteExactlyTheirWidth)
{
    const NotationCase &c = GetParam();
    // Both the text and its length are checked, so padding that is too short or too long fails
    // even when the digits are right.
    const QString text = c.write(c.value, c.width);
    EXPECT_EQ(text, QString::fromLatin1(c.expected));
    EXPECT_EQ(text.size(), c.width);
}

INSTANTIATE_TEST_SUITE_P(Cases, Notations,
    ::testing::Values(NotationCase { "sevenInFour", asWhole, Variant(7), 4, "   7" },
        NotationCase { "zeroInFour", asWhole, Variant(0), 4, "   0" },
        NotationCase { "nullIsZero", asWhole, Variant::null(), 3, "  0" },
        NotationCase { "halfGoesUp", asWhole, Variant(2.5), 2, " 3" },
        NotationCase { "negativeWithinTheWidth", asWhole, Variant(-42), 4, " -42" },
        NotationCase { "overflowRoundsThenCuts", asWhole, Variant(125), 2, "13" },
        NotationCase { "overflowCarriesADigit", asWhole, Variant(999), 2, "10" },
        NotationCase { "roundingOverflows", asWhole, Variant(99.6), 2, "10" },
        NotationCase {
            "cuitFillsEleven", asWhole, Variant(money("20123456789")), 11, "20123456789" },
        NotationCase { "centsOfOneAndAHalf", asCents, Variant(money("1.5")), 10, "       150" },
        NotationCase { "centsHalfUp", asCents, Variant(money("2.345")), 10, "       235" },
        NotationCase { "halfACentUp", asCents, Variant(money("0.005")), 10, "         1" },
        NotationCase {
            "minusHalfACentIsZero", asCents, Variant(money("-0.005")), 10, "         0" },
        NotationCase { "negativeCents", asCents, Variant(money("-12.346")), 10, "     -1235" },
        NotationCase { "centsTooWide", asCents, Variant(money("123456789.12")), 10, "1234567891" },
        NotationCase {
            "hugeAmount", asCents, Variant(Currency::fromRaw(INT64_MAX)), 10, "9223372037" },
        NotationCase { "rateHalfUp", asRate, Variant(money("0.0625")), 10, "        63" },
        NotationCase { "quarterPercent", asRate, Variant(money("0.25")), 10, "       250" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PresentationLayout, DatesAreDayMonthTwoDigitYearOrEmpty)
{
    // Day and month take two digits and the year only its last two; an empty date and a Null both
    // give an empty text.
    EXPECT_EQ(date(*Date::fromYmd(2016, 3, 5)), "05/03/16");
    EXPECT_EQ(date(*Date::fromYmd(1999, 12, 31)), "31/12/99");
    EXPECT_EQ(date(EmptyDate), "");
    EXPECT_EQ(date(Variant::null()), "");
}

TEST(PresentationLayout, TextsTheFileCannotCarryAreRefused)
{
    // One character outside the set is enough to refuse a whole text, as "€ or Ω" shows; '|' is
    // refused because it separates the fields, and CR and LF are refused because they end a line.
    for (const QString ok : { "", "GÓMEZ Ñ", "€ 100 ‰", "a\tb", "  ", "x;y" })
        EXPECT_TRUE(fitsTheFile(ok)) << ok.toStdString();
    for (const QString bad : { "a|b", "a\rb", "a\n", "Ω", "€ or Ω", "😀" })
        EXPECT_FALSE(fitsTheFile(bad)) << bad.toStdString();
}

TEST(PresentationLayout, TheHeaderCarriesWhatWasHandedIn)
{
    BadText bad;
    // The agent keeps its trailing blank, the month is padded to 03, and both amounts go out in
    // cents: 1234.565 is 123456.5 cents, rounded up to 123457; 1.4 is 140.
    const auto line = headerLine({ "S-1 ", 2016, 3, 0, money("1234.565"), money("1.4") }, &bad);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->fileText(), "1|S-1 |2016|03|0|    123457|       140");
    // A '|' in the agent refuses the whole header, and bad names record 1 and the MaeAgente field.
    EXPECT_FALSE(headerLine({ "S|1", 2016, 3, 0, {}, {} }, &bad));
    EXPECT_EQ(bad.type, 1);
    EXPECT_EQ(bad.field, "MaeAgente");
}

TEST(PresentationLayout, AMissingAgentAndDeclarationGiveTheirEmptyLines)
{
    QList<Line> lines;
    BadText bad;
    // Empty rows still produce records 2, 3, 4 and 5, with zeros in the number fields and empty
    // text fields.
    ASSERT_TRUE(agentLines(RowValues(), &lines, &bad));
    ASSERT_TRUE(declarationLine(RowValues(), &bad));
    lines << *declarationLine(RowValues(), &bad);
    QStringList texts;
    for (const Line &l : lines)
        texts << l.fileText();
    EXPECT_EQ(texts,
        (QStringList { "2||          0||  0| 0|||0|     0", "3| 0||    0||||||          0|", "4||",
            "5|     0|   0|     0|     0|   0|   0|     0|     0|   0||||" }));
}

TEST(PresentationLayout, AStoredDeclarationWithoutFiguresWritesZeros)
{
    BadText bad;
    // Unlike the empty declaration, a stored row also writes the trailing amount fields, as zeros
    // when they are Null; DecNroConsP 1000000 does not fit six places and is cut to 100000.
    const auto line = declarationLine(
        RowValues::of({ { "DecNroConsU", Variant(-3) }, { "DecNroConsP", Variant(1000000) } }),
        &bad);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->fileText(),
        "5|     0|   0|     0|     0|   0|   0|100000|     0|   0|         0||         0|"
        "         0");
}

// The types of the lines of a deed in order.
QList<int> typesOf(const Deed &deed)
{
    // EXPECT rather than ASSERT, so a failing deedLines still returns the types it collected.
    QList<Line> lines;
    BadText bad;
    EXPECT_TRUE(deedLines(deed, &lines, &bad));
    QList<int> types;
    for (const Line &l : lines)
        types << l.type;
    return types;
}

RowValues parcelLine(int lin)
{
    return RowValues::of(
        { { "PPadNro", Variant::integer(1) }, { "PPadLin", Variant::integer(qint16(lin)) } });
}

TEST(PresentationLayout, EveryParcelSetFollowsEachOperationLineOfItsDeed)
{
    Deed deed;
    deed.header = RowValues::of({ { "PCabEsPro", "A" } });
    EXPECT_EQ(typesOf(deed), QList<int> { 6 });

    deed.taxpayer = RowValues::of({ { "PadronNro", Variant::integer(7) } });
    deed.lines = { RowValues::of({ { "PDetOperaNro", Variant::integer(1) } }),
        RowValues::of({ { "PDetOperaNro", Variant::integer(2) } }) };
    deed.parcels = { { RowValues::of({ { "PPadNro", Variant::integer(1) } }),
                         { parcelLine(0), parcelLine(1), parcelLine(2) } },
        { RowValues::of({ { "PPadNro", Variant::integer(2) } }), { parcelLine(0) } } };
    EXPECT_EQ(typesOf(deed), (QList<int> { 6, 7, 8, 10, 11, 11, 10, 8, 10, 11, 11, 10, 9, 9 }));
}

// Whether a line stands on the parcels is the data's business: the file lays the deed's parcel
// set out after every operation line all the same, with the set's own operation number.
TEST(PresentationLayout, TheParcelsFollowEveryLineWhicheverStandsOnThem)
{
    // An operation line: its code, its valuation, and whether it took the parcels' total
    // (PDetPartidas 1, 0 declined, Null for a line stored before the mark).
    const auto line = [](int code, const char *valuation, const Variant &stands) {
        // The row holds only the operation number, the valuation and the PDetPartidas mark; every
        // other field is left out.
        return RowValues::of({ { "PDetOperaNro", Variant::integer(qint16(code)) },
            { "PDetValFis", *Currency::fromText(valuation) }, { "PDetPartidas", stands } });
    };
    const Variant yes = Variant::integer(1), no = Variant::integer(0), unmarked = Variant::null();
    const struct
    {
        const char *name;
        QList<RowValues> lines;
    } cases[] = {
        { "a standing sale and a mortgage", { line(101, "1500", yes), line(205, "0", no) } },
        { "two lines standing", { line(101, "1500", yes), line(102, "1500", yes) } },
        { "a line declining the parcels at their own value",
            { line(101, "1500", yes), line(102, "1500", no) } },
        { "a set no line stands on",
            { line(101, "1400", unmarked), line(102, "1600", yes), line(205, "0", no) } },
    };
    // The set record carries the set's own operation 101, not the line's, and its total of 1500 as
    // 150000 cents; the parcel record ends with its 1500 amount in cents too.
    const QString set = "10|   1| 101|    150000";
    const QString parcel = "11|   1|       0|||0|     0|  0||         0|         0|         0|"
                           "         0|    150000";
    // Every case expects the same set and parcel text after each of its lines, so neither
    // PDetPartidas nor the valuation changes what is written.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Deed deed;
        deed.header = RowValues::of({ { "PCabEsPro", "A" } });
        deed.lines = c.lines;
        deed.parcels = { { RowValues::of({ { "PPadNro", Variant::integer(1) },
                               { "PPadOperaNro", Variant::integer(101) },
                               { "PPadTotal", *Currency::fromText("1500") } }),
            { RowValues::of({ { "PPadLin", Variant::integer(1) },
                { "PPadImporte", *Currency::fromText("1500") } }) } } };
        QList<Line> lines;
        BadText bad;
        ASSERT_TRUE(deedLines(deed, &lines, &bad));
        QStringList expected { "6" }, written;
        for (const RowValues &l : c.lines)
            expected << "8 " + l.value("PDetOperaNro").toText() << set << parcel;
        for (const RowValues &l : c.lines)
            expected << "9 " + l.value("PDetOperaNro").toText();
        // For records 8 and 9 only the fifth field, the operation number, is compared; record 6 is
        // reduced to its type, and sets and parcels are compared whole.
        for (const Line &l : lines)
            written << (l.type == 8 || l.type == 9
                    ? QString::number(l.type) + ' ' + l.text.section('|', 4, 4).trimmed()
                    : l.type == 6 ? "6"
                                  : l.fileText());
        EXPECT_EQ(written.join('\n').toStdString(), expected.join('\n').toStdString());
    }
}

TEST(PresentationLayout, ABadTextNamesItsRecordAndField)
{
    Deed deed;
    deed.header = RowValues::of({ { "PCabEsPro", "A" } });
    deed.lines = { RowValues::of({ { "PDetOperaDesc", "VENTA" }, { "PDetOperaCalc", "1 | 2" } }) };
    QList<Line> lines;
    BadText bad;
    // A '|' inside PDetOperaCalc refuses the deed and is reported against record 9.
    EXPECT_FALSE(deedLines(deed, &lines, &bad));
    EXPECT_EQ(bad.type, 9);
    EXPECT_EQ(bad.field, "PDetOperaCalc");

    deed.taxpayer = RowValues::of({ { "PadronNomCont", "LÍNEA\r\nDOS" } });
    // The operation text is still bad, but record 7 is reported instead, so the report follows the
    // order of the records in the file.
    EXPECT_FALSE(deedLines(deed, &lines, &bad));
    EXPECT_EQ(bad.type, 7);
    EXPECT_EQ(bad.field, "PadronNomCont");
}

TEST(PresentationLayout, OperationTextsAreTrimmedAndOtherTextsKeptAsStored)
{
    Deed deed;
    // PCabAnula " " is written as it is stored, a single blank between the separators of record 6.
    deed.header = RowValues::of({ { "PCabEsPro", "B" }, { "PCabEsNro", Variant(7) },
        { "PCabEsAno", Variant::integer(2016) }, { "PCabAnula", " " } });
    // Only blanks go from their ends: a tab or a no-break space is part of the text.
    const QString tab = QStringLiteral("\t"), nbsp = QString(QChar(0x00A0));
    // The line's own PCabEsPro "x" does not reach its record: the key fields come from the deed.
    // Operation 9999 just fills its four places.
    deed.lines = { RowValues::of({ { "PCabEsPro", "x" }, { "PDetOperaNro", Variant::integer(9999) },
                       { "PDetOperaDesc", "  OTRO ACTO " }, { "PDetOperaCalc", " 1000 x 1% " } }),
        RowValues::of({ { "PDetOperaNro", Variant::integer(5) },
            { "PDetOperaDesc", " " + tab + "VENTA" + nbsp + " " },
            { "PDetOperaCalc", nbsp + "PRECIO" + tab } }) };
    QList<Line> lines;
    BadText bad;
    ASSERT_TRUE(deedLines(deed, &lines, &bad));
    // With no taxpayer and no parcels, the five records are 6, one 8 for each line, then one 9 for
    // each line, so indexes 3 and 4 are the 9 records.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].fileText().startsWith("6|B|     7|2016|  0||         0|   0| ||0|"));
    // The key fields come from the deed.
    EXPECT_EQ(lines[3].fileText(), "9|B|     7|2016|  0|9999|OTRO ACTO|1000 x 1%");
    EXPECT_EQ(lines[4].fileText(),
        "9|B|     7|2016|  0|   5|" + tab + "VENTA" + nbsp + "|" + nbsp + "PRECIO" + tab);
}

} // namespace
