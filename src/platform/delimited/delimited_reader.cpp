/*
 * Reads a delimited text file one record at a time. open checks the delimiters, picks the decoding
 * and rewinds the file. Each next then reads one physical line in 64 KiB blocks, decodes it, skips
 * blank and end-of-file-mark lines, rejects lines with non-text characters, and splits the rest
 * into fields. The read functions then take those fields in order through m_nextField. The only
 * order they need is open, then next, then one read per field. Every failure leaves a Spanish
 * message in m_error, and m_line and m_field locate it.
 */
#include "platform/delimited/delimited_reader.h"

#include <algorithm>

namespace delimited {

namespace {

// Both length bounds are inclusive, and only 0-9 pass, so a sign or a blank fails: with maxLen 4,
// "0042" passes and "12345" fails.
bool isAsciiDigits(const QString &s, int minLen, int maxLen)
{
    if (s.size() < minLen || s.size() > maxLen)
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Checks bytes for well-formed UTF-8 as they come, block after block: no stray continuation
// byte, no overlong form, no surrogate, nothing beyond U+10FFFF, no sequence cut at the end.
class Utf8Check
{
public:
    // State carries over from one call to the next, so a sequence cut across two blocks is
    // finished by the next block. Once m_valid is false it stays false, and the loop stops at
    // once.
    void feed(const char *data, qsizetype n)
    {
        for (qsizetype i = 0; i < n && m_valid; ++i) {
            const auto b = uchar(data[i]);
            if (m_need > 0) {
                if ((b & 0xC0) != 0x80) {
                    m_valid = false;
                    break;
                }
                // Builds the code point six bits at a time; for E2 82 AC it runs 0x2, then 0x82,
                // then 0x20AC, which is at least m_least 0x800, so the sequence is valid. C0 80
                // gives 0, below 0x80, so that overlong form fails.
                m_code = (m_code << 6) | (b & 0x3F);
                if (--m_need == 0)
                    m_valid = m_code >= m_least && m_code <= 0x10FFFF
                        && (m_code < 0xD800 || m_code > 0xDFFF);
                continue;
            }
            if (b < 0x80)
                continue;
            m_beyondAscii = true;
            // A byte from 0x80 to 0xBF with no sequence open, or any byte from 0xF8 up, cannot
            // begin a sequence and ends the check.
            if ((b & 0xE0) == 0xC0)
                start(1, b & 0x1F, 0x80);
            else if ((b & 0xF0) == 0xE0)
                start(2, b & 0x0F, 0x800);
            else if ((b & 0xF8) == 0xF0)
                start(3, b & 0x07, 0x10000);
            else
                m_valid = false;
        }
    }
    // Nothing that breaks the form so far (a sequence may still be open).
    bool sound() const { return m_valid; }
    // Well-formed as a whole, once every byte was fed.
    bool valid() const { return m_valid && m_need == 0; }
    bool beyondAscii() const { return m_beyondAscii; }

private:
    void start(int need, uint code, uint least)
    {
        m_need = need;
        m_code = code;
        m_least = least;
    }

    int m_need = 0;
    uint m_code = 0;
    uint m_least = 0;
    bool m_valid = true;
    bool m_beyondAscii = false;
};

// The position (from 0) of the first character a text line does not hold: a control character
// other than the tab, or one that stands for bytes that were no character; -1 when none.
qsizetype firstNonText(const QString &line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        // 0x7F to 0x9F are DEL and the C1 controls, and U+FFFD is what the decoder gives for bytes
        // it could not decode.
        const char16_t c = line.at(i).unicode();
        if ((c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD)
            return i;
    }
    return -1;
}

} // namespace

// Wraps the text in double quotes and cuts it at `shown` characters, adding "...": with shown 3,
// abcdef becomes "abc...".
QString Reader::quote(const QString &text, qsizetype shown)
{
    return QLatin1Char('"')
        + (text.size() > shown ? text.left(shown) + QStringLiteral("...") : text)
        + QLatin1Char('"');
}

QString Reader::quotedField() const
{
    return quote(m_lastField);
}

Reader::Reader() = default;

Reader::~Reader()
{
    close();
}

// The counters and the error are cleared before any check, so a failed open never reports the
// state of an earlier file. A field delimiter equal to the string delimiter is refused, because
// splitFields could not tell them apart.
Reader::OpenResult Reader::open(
    const QString &path, const QString &fieldDelimiter, const QString &stringDelimiter)
{
    close();
    m_line = 0;
    m_field = 0;
    m_error.clear();
    if (fieldDelimiter.isEmpty() || fieldDelimiter == stringDelimiter) {
        m_error = QStringLiteral("Separador de campos inválido");
        return OpenResult::Failed;
    }
    m_decoder = std::make_unique<QStringDecoder>("windows-1252");
    if (!m_decoder->isValid()) {
        m_error = QStringLiteral("No se dispone de la codificación windows-1252");
        m_decoder.reset();
        return OpenResult::Failed;
    }
    m_file.setFileName(path);
    if (path.trimmed().isEmpty() || !m_file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("No se puede abrir el archivo %1").arg(path);
        return OpenResult::CannotOpen;
    }
    m_buffer.clear();
    m_pos = 0;
    // detectEncoding reads the file itself and seeks back to 0, and the buffer was emptied just
    // before, so the first readLine starts at the first byte.
    m_encoding = detectEncoding();
    if (m_encoding == Encoding::Utf8)
        m_decoder = std::make_unique<QStringDecoder>(QStringDecoder::Utf8);
    m_fieldDelimiter = fieldDelimiter;
    m_stringDelimiter = stringDelimiter;
    return OpenResult::Ok;
}

Reader::Encoding Reader::detectEncoding()
{
    // The byte-order mark is looked for only at the start of the first block. The loop also stops
    // as soon as the bytes stop being well-formed, so an invalid file is not read to its end.
    static const QByteArray Utf8Mark("\xEF\xBB\xBF");
    Utf8Check check;
    bool first = true;
    bool marked = false;
    for (QByteArray block; !(block = m_file.read(64 * 1024)).isEmpty() && check.sound();) {
        if (first)
            marked = block.startsWith(Utf8Mark);
        first = false;
        if (marked)
            break;
        check.feed(block.constData(), block.size());
    }
    // A file that cannot be read through is read as before; the reading reports the failure.
    const bool readAll = m_file.error() == QFileDevice::NoError;
    m_file.seek(0);
    // A file that is entirely ASCII stays on windows-1252, which decodes those bytes the same way.
    if (marked || (readAll && check.valid() && check.beyondAscii()))
        return Encoding::Utf8;
    return Encoding::Windows1252;
}

void Reader::close()
{
    if (m_file.isOpen())
        m_file.close();
    m_fields.clear();
    m_nextField = 0;
    m_hasRecord = false;
}

// Every per-record member is cleared first, so after BadRecord or End no field of the previous
// record can still be taken.
Reader::NextResult Reader::next()
{
    m_hasRecord = false;
    m_fields.clear();
    m_lineText.clear();
    m_lastField.clear();
    m_nextField = 0;
    m_field = 0;
    m_error.clear();
    if (!m_file.isOpen())
        return NextResult::End;
    QByteArray bytes;
    bool tooLong = false;
    while (readLine(bytes, tooLong)) {
        // m_line counts every physical line read, the skipped blank ones included, so it names the
        // line as it stands in the file.
        ++m_line;
        // readLine has already consumed the rest of an over-long line, so the next call resumes on
        // the following line.
        if (tooLong) {
            m_error = QStringLiteral("La línea es demasiado larga");
            return NextResult::BadRecord;
        }
        const QString line = m_decoder->decode(bytes);
        // Blank lines and the old end-of-file mark carry no record.
        const QStringView bare = QStringView(line).trimmed();
        if (bare.isEmpty() || bare == QStringLiteral("\x1a"))
            continue;
        // The position is reported counting from 1.
        if (const qsizetype at = firstNonText(line); at >= 0) {
            m_error = QStringLiteral("La línea tiene un carácter que no es texto en la posición %1")
                          .arg(at + 1);
            return NextResult::BadRecord;
        }
        splitFields(line);
        m_lineText = line;
        m_hasRecord = true;
        return NextResult::Record;
    }
    // readLine returns false both at the end of the file and on a failed read; only the file's
    // error state tells the two apart.
    if (m_file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("No se puede leer el archivo (%1)").arg(m_file.errorString());
        return NextResult::BadRecord;
    }
    return NextResult::End;
}

// Returns true when a line ended, or when bytes were read before the end of the file (a last line
// with no line break). At most MaxLineBytes bytes are kept; the rest is scanned to the line's end
// but dropped, and tooLong is set.
bool Reader::readLine(QByteArray &bytes, bool &tooLong)
{
    bytes.clear();
    tooLong = false;
    // The file is read in large blocks: a byte at a time costs more than the line itself.
    const auto refill = [this] {
        m_buffer = m_file.read(64 * 1024);
        m_pos = 0;
        return !m_buffer.isEmpty();
    };
    bool any = false;
    for (;;) {
        if (m_pos >= m_buffer.size() && !refill())
            return any;
        any = true;
        const char *data = m_buffer.constData();
        const qsizetype n = m_buffer.size();
        qsizetype i = m_pos;
        while (i < n && data[i] != '\n' && data[i] != '\r')
            ++i;
        // room can go negative once the line is full; the max with 0 then appends nothing.
        const qsizetype room = MaxLineBytes - bytes.size();
        bytes.append(data + m_pos, std::min<qsizetype>(i - m_pos, std::max<qsizetype>(room, 0)));
        if (i - m_pos > room)
            tooLong = true;
        if (i == n) {
            m_pos = n;
            continue;
        }
        m_pos = i + 1;
        // A lone CR ends a line as well: files of older systems end their lines that way.
        if (data[i] == '\r' && (m_pos < n || refill()) && m_buffer.at(m_pos) == '\n')
            ++m_pos;
        return true;
    }
}

// Without a string delimiter, quotes mean nothing and the line is only split. The with-delimiter
// path gives the same number of fields as a split: "a," gives "a" and an empty field.
void Reader::splitFields(const QString &line)
{
    if (m_stringDelimiter.isEmpty()) {
        // A one-character delimiter, as the files have, splits without a text search.
        m_fields = m_fieldDelimiter.size() == 1 ? line.split(m_fieldDelimiter.at(0))
                                                : line.split(m_fieldDelimiter);
        return;
    }
    // A field in string delimiters may hold the field delimiter; a doubled string delimiter
    // inside stands for one.
    const QString &q = m_stringDelimiter;
    const QString &sep = m_fieldDelimiter;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        QString field;
        qsizetype j = i;
        while (j < n && line.at(j) == QLatin1Char(' '))
            ++j;
        // With " and ",": the line "a,""b""",c gives a,"b" and c. A string delimiter that is never
        // closed runs the field to the end of the line.
        if (line.mid(j, q.size()) == q) {
            j += q.size();
            while (j < n) {
                if (line.mid(j, q.size()) == q) {
                    if (line.mid(j + q.size(), q.size()) == q) {
                        field += q;
                        j += 2 * q.size();
                        continue;
                    }
                    j += q.size();
                    break;
                }
                field += line.at(j++);
            }
            // Anything between the closing delimiter and the next separator is dropped.
            const qsizetype end = line.indexOf(sep, j);
            m_fields << field;
            if (end < 0)
                return;
            i = end + sep.size();
        } else {
            const qsizetype end = line.indexOf(sep, i);
            if (end < 0) {
                m_fields << line.mid(i);
                return;
            }
            m_fields << line.mid(i, end - i);
            i = end + sep.size();
        }
    }
}

bool Reader::takeField(QString &field)
{
    if (!m_hasRecord) {
        m_error = QStringLiteral("No hay un registro leído");
        return false;
    }
    // m_field is the 1-based number of the field being taken, set before the check so a missing
    // field is named in the message.
    m_field = m_nextField + 1;
    if (m_nextField >= m_fields.size()) {
        m_error = QStringLiteral("Falta el campo %1").arg(m_field);
        return false;
    }
    // Fields are trimmed here, so the leading blanks that splitFields kept on unquoted fields are
    // removed.
    field = m_fields.at(m_nextField++).trimmed();
    m_lastField = field;
    return true;
}

bool Reader::readText(QString &text, int width)
{
    QString field;
    if (!takeField(field))
        return false;
    // A negative width gives an empty text.
    text = field.left(qMax(width, 0));
    return true;
}

// An empty field counts as 0. The field is rewritten to "0", so readNumber and readNumberText
// return "0" as the text.
bool Reader::numberField(QString &field)
{
    if (!takeField(field))
        return false;
    if (field.isEmpty())
        field = QStringLiteral("0");
    // [+-] digits [. digits], or [+-] . digits: at least one digit.
    qsizetype i = 0;
    const qsizetype n = field.size();
    if (i < n && (field[i] == QLatin1Char('+') || field[i] == QLatin1Char('-')))
        ++i;
    int digits = 0, points = 0;
    for (; i < n; ++i) {
        const QChar c = field[i];
        // ++points == 1 admits only the first point; a second one breaks out with i < n, so 1.2.3
        // is refused. So are 1e5, 1,5 and a lone "+"; .5 and -3.25 pass.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && ++points == 1)
            continue;
        else
            break;
    }
    if (i < n || digits == 0) {
        m_error = QStringLiteral("El campo %1 no es un número: %2").arg(m_field).arg(quote(field));
        return false;
    }
    return true;
}

bool Reader::readNumber(double &value, QString *numberText)
{
    QString field;
    if (!numberField(field))
        return false;
    bool ok = false;
    const double v = field.toDouble(&ok);
    if (!ok) {
        m_error = QStringLiteral("El campo %1 no es un número: %2").arg(m_field).arg(quote(field));
        return false;
    }
    value = v;
    if (numberText)
        *numberText = field;
    return true;
}

bool Reader::readNumberText(QString &text)
{
    QString field;
    if (!numberField(field))
        return false;
    text = field;
    return true;
}

// order is three letters, any case, holding d, m and y; each letter names the part at its place.
// With "dmy" and "/", the first part is the day, the second the month and the third the year. An
// empty separator gives no parts, so the field fails; the outputs are written only on success.
bool Reader::readDate(
    int &year, int &month, int &day, const QString &order, const QString &separator)
{
    QString field;
    if (!takeField(field))
        return false;
    const QString o = order.toLower();
    const bool orderOk = o.size() == 3 && o.contains(QLatin1Char('d'))
        && o.contains(QLatin1Char('m')) && o.contains(QLatin1Char('y'));
    QStringList parts;
    if (separator.size() == 1)
        parts = field.split(separator.at(0));
    else if (!separator.isEmpty())
        parts = field.split(separator);
    bool ok = orderOk && parts.size() == 3;
    int d = 0, m = 0, y = 0;
    for (int i = 0; ok && i < 3; ++i) {
        const QString &p = parts.at(i);
        const QChar which = o.at(i);
        ok = isAsciiDigits(p, 1, which == QLatin1Char('y') ? 4 : 2);
        if (!ok)
            break;
        const int v = p.toInt();
        if (which == QLatin1Char('d'))
            d = v;
        else if (which == QLatin1Char('m'))
            m = v;
        else
            y = v;
    }
    if (!ok) {
        m_error = QStringLiteral("El campo %1 no es una fecha: %2").arg(m_field).arg(quote(field));
        return false;
    }
    year = y;
    month = m;
    day = d;
    return true;
}

} // namespace delimited
