/*
 * Tests for the delimited text reader, writer and Windows-1252 conversion. Each test writes raw
 * bytes to a temporary file with writeFile, opens a delimited::Reader on it with a field separator
 * and steps through it. Each next() call moves to a line, and readDate, readText and readNumber
 * then take that line's fields in order. The tests pin down encoding detection, line-end handling,
 * rejection of non-text lines, number and date parsing, and how an error stays confined to its own
 * line. The writer test checks that the writer produces the byte layout the reader accepts.
 */
#include "platform/delimited/delimited_reader.h"
#include "platform/delimited/delimited_writer.h"
#include "platform/delimited/windows1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros only compile in functions
// returning void. The QFile is closed when it goes out of scope on return, so the bytes are on
// disk before any reader opens the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(DelimitedReader, ReadsWindows1252RecordsWithCrLfOrLf)
{
    QTemporaryDir dir;
    // "Año Nuevo" and "Día" in Windows-1252; the last line has no line end.
    const QString path = writeFile(dir, "feriados.txt",
        "01/01/2016;A\xf1o Nuevo\r\n"
        "\r\n"
        "9/7/16 ; D\xed"
        "a de la Independencia   \n"
        "25/12/2016;Navidad");
    // The first line has no byte-order mark and its bytes are not valid UTF-8, so its text is
    // decoded as Windows-1252.
    delimited::Reader r;
    ASSERT_EQ(r.open(path, ";"), delimited::Reader::OpenResult::Ok);

    int y = 0, m = 0, d = 0;
    QString text;
    ASSERT_EQ(r.next(), delimited::Reader::NextResult::Record);
    // Line numbers are 1-based and count physical lines, including blank ones that produce no
    // record.
    EXPECT_EQ(r.lineNumber(), 1);
    ASSERT_TRUE(r.readDate(y, m, d, "dmy", "/"));
    EXPECT_EQ(QList<int>({ y, m, d }), QList<int>({ 2016, 1, 1 }));
    ASSERT_TRUE(r.readText(text, 40));
    EXPECT_EQ(text, QString::fromUtf8("Año Nuevo"));

    // The blank line carries no record; blanks around fields go.
    ASSERT_EQ(r.next(), delimited::Reader::NextResult::Record);
    EXPECT_EQ(r.lineNumber(), 3);
    ASSERT_TRUE(r.readDate(y, m, d, "dmy", "/"));
    // A two-digit year comes back as written (16, not 2016), and single-digit day and month are
    // accepted.
    EXPECT_EQ(QList<int>({ y, m, d }), QList<int>({ 16, 7, 9 }));
    // The limit 16 truncates the trimmed field to exactly 16 characters.
    ASSERT_TRUE(r.readText(text, 16));
    EXPECT_EQ(text, QString::fromUtf8("Día de la Indepe"));

    ASSERT_EQ(r.next(), delimited::Reader::NextResult::Record);
    EXPECT_EQ(r.lineNumber(), 4);
    ASSERT_TRUE(r.readDate(y, m, d, "dmy", "/"));
    ASSERT_TRUE(r.readText(text, 40));
    EXPECT_EQ(text, "Navidad");
    // No field left.
    EXPECT_FALSE(r.readText(text, 40));
    // The failed read still advances the field counter, so it names the missing third field.
    EXPECT_EQ(r.fieldNumber(), 3);

    EXPECT_EQ(r.next(), delimited::Reader::NextResult::End);
    // Once the end is reached, further calls keep returning End.
    EXPECT_EQ(r.next(), delimited::Reader::NextResult::End);
}

TEST(DelimitedReader, ReadsUtf8WhenMarkedOrValidBeyondAsciiAndWindows1252Otherwise)
{
    // Enough ASCII that the two bytes of the "ñ" after it straddle the first block read.
    const QByteArray filler = ("01/01/2016;" + QByteArray(27, 'x') + "\r\n").repeated(1638);
    // Each filler line is 11 + 27 + 2 = 40 bytes, and 1638 lines make 65520. Adding the 15 bytes
    // of "02/01/2017;Espa" gives 65535, so the first byte of the two-byte sequence is the last
    // byte of a 64 KiB block and the second starts the next block.
    ASSERT_EQ(filler.size() + 15, 64 * 1024 - 1);
    const struct
    {
        const char *name;
        QByteArray bytes;
        // Only the final record's text is compared, because text is overwritten on each pass of
        // the loop.
        QString last; // the last record's text field
    } cases[] = {
        { "UTF-8 with its mark",
            "\xEF\xBB\xBF"
            "01/01/2017;A\xC3\xB1o Nuevo\r\n",
            "Año Nuevo" },
        { "UTF-8 without a mark",
            "01/01/2017;Uno\r\n24/03/2017;D\xC3\xAD"
            "a\r\n",
            "Día" },
        { "only ASCII after the mark",
            "\xEF\xBB\xBF"
            "25/12/2017;Navidad\r\n",
            "Navidad" },
        { "Windows-1252", "01/01/2017;A\xF1o Nuevo\r\n", "Año Nuevo" },
        // Both: not valid UTF-8 as a whole, so every byte is a character of its own.
        { "Windows-1252 with UTF-8 look-alikes", "01/01/2017;A\xC3\xB1o\r\n02/01/2017;A\xF1o\r\n",
            "Año" },
        { "a UTF-8 sequence cut at the end", "01/01/2017;\xC3\xB1\r\n02/01/2017;a\xC3", "aÃ" },
        { "an overlong form", "01/01/2017;\xC0\xAF\r\n", "À¯" },
        { "a character across the first block",
            filler
                + "02/01/2017;Espa\xC3\xB1"
                  "a\r\n",
            "España" },
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        delimited::Reader r;
        ASSERT_EQ(r.open(writeFile(dir, "f.txt", c.bytes), ";"), delimited::Reader::OpenResult::Ok);
        QString text;
        int records = 0;
        while (r.next() == delimited::Reader::NextResult::Record) {
            int y = 0, m = 0, d = 0;
            // The mark is no part of the first field.
            ASSERT_TRUE(r.readDate(y, m, d, "dmy", "/")) << r.errorText().toStdString();
            ASSERT_TRUE(r.readText(text, 40));
            ++records;
        }
        EXPECT_GT(records, 0);
        EXPECT_EQ(text, c.last);
    }
}

TEST(DelimitedReader, ALineHoldingWhatIsNoTextIsBadAtItsPosition)
{
    const struct
    {
        const char *name;
        QByteArray line;
        // The 1-based character position the error message reports.
        int position;
    } cases[] = {
        { "a NUL byte", QByteArray("24/03/2017;D\0a", 14), 13 },
        { "an escape", "24/03/2017;\x1b[1m", 12 },
        { "a delete",
            "\x7f"
            "24/03/2017;Dia",
            1 },
        { "a byte Windows-1252 leaves undefined",
            "24/03/2017;D\x81"
            "a",
            13 },
        { "the start of a binary file", QByteArray("PK\x03\x04\x14\0\0\0", 8), 3 },
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        delimited::Reader r;
        ASSERT_EQ(r.open(writeFile(dir, "b.txt",
                             "01/01/2017;Uno\r\n" + c.line + "\r\n02/01/2017;Dos\tmas\r\n"),
                      ";"),
            delimited::Reader::OpenResult::Ok);
        // The first line is fine, which shows the error belongs to the second line alone.
        ASSERT_EQ(r.next(), delimited::Reader::NextResult::Record);
        ASSERT_EQ(r.next(), delimited::Reader::NextResult::BadRecord);
        EXPECT_EQ(r.lineNumber(), 2);
        EXPECT_EQ(r.errorText(),
            QStringLiteral("La línea tiene un carácter que no es texto en la posición %1")
                .arg(c.position));
        // The line after it is read; a tab is text.
        ASSERT_EQ(r.next(), delimited::Reader::NextResult::Record);
        int y = 0, m = 0, d = 0;
        QString text;
        ASSERT_TRUE(r.readDate(y, m, d, "dmy", "/") && r.readText(text, 20));
        // A tab passes the text check, unlike the other control characters in the cases above.
        EXPECT_EQ(text, "Dos\tmas");
    }
    // A UTF-8 file with bytes that are no character: the position counts characters.
    delimited::Reader r;
    ASSERT_EQ(r.open(writeFile(dir, "u.txt",
                         "\xEF\xBB\xBF"
                         "01/01/2017;A\xC3\xB1o \xFF\r\n"),
                  ";"),
        delimited::Reader::OpenResult::Ok);
    EXPECT_EQ(r.next(), delimited::Reader::NextResult::BadRecord);
    // The position counts decoded characters, not bytes. After 11 characters of date and separator
    // come "A" (12), the two-byte character (13), "o" (14), the space (15), and the bad byte at
    // 16; a byte count would give 17.
    EXPECT_TRUE(r.errorText().endsWith("posición 16")) << r.errorText().toStdString();
}

TEST(DelimitedReader, EveryLineEndEndsARecord)
{
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "lone CR", "a;1\rb;2\r\rc;3\r" },
        { "mixed", "a;1\r\nb;2\n\rc;3" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        delimited::Reader r;
        ASSERT_EQ(r.open(writeFile(dir, "f.txt", c.bytes), ";"), delimited::Reader::OpenResult::Ok);
        QStringList got;
        QList<int> lines;
        while (r.next() == delimited::Reader::NextResult::Record) {
            QString a, b;
            ASSERT_TRUE(r.readText(a, 5) && r.readText(b, 5));
            // Reading stops at the line end, so a third read fails instead of running into the
            // next record's fields.
            EXPECT_FALSE(r.readText(b, 5)); // never the next line's fields
            got << a + b;
            lines << r.lineNumber();
        }
        EXPECT_EQ(got, (QStringList { "a1", "b2", "c3" }));
        EXPECT_EQ(lines, (QList<int> { 1, 2, 4 }));
    }
}

TEST(DelimitedReader, NumbersUsePointAndBadFieldsFail)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "n.txt", "8|8.6|-0.25||.5|1,5|abc|12/13\n");
    delimited::Reader r;
    ASSERT_EQ(r.open(path, "|"), delimited::Reader::OpenResult::Ok);
    ASSERT_EQ(r.next(), delimited::Reader::NextResult::Record);
    double v = -1;
    QString numberText;
    ASSERT_TRUE(r.readNumber(v));
    EXPECT_EQ(v, 8.0);
    ASSERT_TRUE(r.readNumber(v, &numberText));
    EXPECT_EQ(v, 8.6);
    EXPECT_EQ(numberText, "8.6");
    ASSERT_TRUE(r.readNumber(v));
    EXPECT_EQ(v, -0.25);
    // An empty field reads as zero and counts as success.
    ASSERT_TRUE(r.readNumber(v)); // empty field
    EXPECT_EQ(v, 0.0);
    ASSERT_TRUE(r.readNumber(v));
    EXPECT_EQ(v, 0.5);

    v = 7;
    // "1,5" fails because only a point is accepted as the decimal mark.
    EXPECT_FALSE(r.readNumber(v));
    EXPECT_EQ(v, 7.0) << "a failed read leaves the variable alone";
    // fieldNumber is 1-based and names the field that failed.
    EXPECT_EQ(r.fieldNumber(), 6);
    EXPECT_TRUE(r.errorText().contains("1,5")) << r.errorText().toStdString();
    EXPECT_FALSE(r.readNumber(v));
    int y = 0, m = 0, d = 0;
    // After "abc" fails, the next field "12/13" fails as a date because it has two parts, not
    // three.
    EXPECT_FALSE(r.readDate(y, m, d, "dmy", "/")); // only two parts
}

TEST(DelimitedReader, OpenFailuresAreTold)
{
    QTemporaryDir dir;
    delimited::Reader r;
    EXPECT_EQ(r.open(dir.filePath("missing.txt"), ";"), delimited::Reader::OpenResult::CannotOpen);
    // A directory path gives the same result as a missing file.
    EXPECT_EQ(r.open(dir.path(), ";"), delimited::Reader::OpenResult::CannotOpen);
    const QString path = writeFile(dir, "e.txt", "");
    // An empty separator is rejected with Failed, which is distinct from CannotOpen.
    EXPECT_EQ(r.open(path, ""), delimited::Reader::OpenResult::Failed);
    ASSERT_EQ(r.open(path, ";"), delimited::Reader::OpenResult::Ok);
    EXPECT_EQ(r.next(), delimited::Reader::NextResult::End);
    QString t;
    // No text can be read after next() has returned End.
    EXPECT_FALSE(r.readText(t, 5));
}

TEST(DelimitedReader, OverlongLineIsAnErrorOfThatLineOnly)
{
    QTemporaryDir dir;
    QByteArray big(delimited::MaxLineBytes + 1, 'x');
    QByteArray exact(delimited::MaxLineBytes, 'y');
    const QString path
        = writeFile(dir, "long.txt", "a;1\r\n" + big + "\r\n" + exact + "\r\nb;2\r\n" + big);
    delimited::Reader r;
    ASSERT_EQ(r.open(path, ";"), delimited::Reader::OpenResult::Ok);
    QString t;
    ASSERT_EQ(r.next(), delimited::Reader::NextResult::Record);
    ASSERT_EQ(r.next(), delimited::Reader::NextResult::BadRecord);
    EXPECT_EQ(r.lineNumber(), 2);
    // A rejected line yields no fields.
    EXPECT_FALSE(r.readText(t, 5));
    ASSERT_EQ(r.next(), delimited::Reader::NextResult::Record);
    EXPECT_EQ(r.lineNumber(), 3);
    ASSERT_TRUE(r.readText(t, 100000));
    // A line of exactly MaxLineBytes is accepted whole, so the limit is inclusive.
    EXPECT_EQ(t.size(), delimited::MaxLineBytes);
    ASSERT_EQ(r.next(), delimited::Reader::NextResult::Record);
    ASSERT_TRUE(r.readText(t, 5));
    EXPECT_EQ(t, "b");
    EXPECT_EQ(r.next(), delimited::Reader::NextResult::BadRecord);
    // An overlong final line without a line end is still reported as a bad record at its own line
    // number before End.
    EXPECT_EQ(r.lineNumber(), 5);
    EXPECT_EQ(r.next(), delimited::Reader::NextResult::End);
}

TEST(DelimitedReader, StringDelimiterProtectsSeparators)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "q.txt", "\"a;b\";\"say \"\"hi\"\"\";plain\n");
    delimited::Reader r;
    // The third argument is the string delimiter. Inside it the separator is plain text, and a
    // doubled delimiter stands for one literal delimiter.
    ASSERT_EQ(r.open(path, ";", "\""), delimited::Reader::OpenResult::Ok);
    ASSERT_EQ(r.next(), delimited::Reader::NextResult::Record);
    QString a, b, c;
    ASSERT_TRUE(r.readText(a, 50));
    ASSERT_TRUE(r.readText(b, 50));
    ASSERT_TRUE(r.readText(c, 50));
    EXPECT_EQ(a, "a;b");
    EXPECT_EQ(b, "say \"hi\"");
    EXPECT_EQ(c, "plain");
}

TEST(DelimitedWriter, WritesWhatTheReaderReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    delimited::Writer w;
    ASSERT_TRUE(w.open(path, ";"));
    // Day and month are zero-padded to two digits on output.
    w.putDate(2016, 7, 9, "dmy", "/");
    w.putText(QString::fromUtf8("Día"));
    w.putNumber(12.5);
    ASSERT_TRUE(w.next());
    w.putText("x");
    // close() writes the record still being built, so "x" appears without a final next() call.
    ASSERT_TRUE(w.close()); // the open record is written too

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The output is Windows-1252 bytes with CRLF line ends and a point as the decimal mark.
    EXPECT_EQ(f.readAll(),
        QByteArray("09/07/2016;D\xed"
                   "a;12.5\r\nx\r\n"));
}

TEST(Windows1252, ConvertsBothWays)
{
    // The conversion tests below depend on Windows-1252 support being available at run time.
    ASSERT_TRUE(windows1252::available());
    EXPECT_EQ(windows1252::decode("A\xf1o \x80"), QString::fromUtf8("Año €"));
    EXPECT_EQ(windows1252::encode(QString::fromUtf8("Año €")), QByteArray("A\xf1o \x80"));
    // A character with no Windows-1252 form still encodes to exactly one byte.
    EXPECT_EQ(windows1252::encode(QString::fromUtf8("ж")).size(), 1);
}
