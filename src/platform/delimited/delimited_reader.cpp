#include "platform/delimited/delimited_reader.h"

namespace delimited {

namespace {

bool isAsciiDigits(const QString &s, int minLen, int maxLen)
{
    if (s.size() < minLen || s.size() > maxLen)
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

Reader::Reader() = default;

Reader::~Reader()
{
    close();
}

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
    m_fieldDelimiter = fieldDelimiter;
    m_stringDelimiter = stringDelimiter;
    return OpenResult::Ok;
}

void Reader::close()
{
    if (m_file.isOpen())
        m_file.close();
    m_fields.clear();
    m_nextField = 0;
    m_hasRecord = false;
}

Reader::NextResult Reader::next()
{
    m_hasRecord = false;
    m_fields.clear();
    m_nextField = 0;
    m_field = 0;
    m_error.clear();
    if (!m_file.isOpen())
        return NextResult::End;
    // Room for the longest line accepted, its CR LF and one byte more to see that it goes on,
    // taken once: a buffer of that size for every line costs more than the line itself.
    const qint64 limit = MaxLineBytes + 3;
    if (m_buffer.size() < limit + 1)
        m_buffer.resize(limit + 1);
    const auto readLine = [&] {
        const qint64 n = m_file.readLine(m_buffer.data(), limit + 1);
        return n > 0 ? QByteArray(m_buffer.constData(), n) : QByteArray();
    };
    while (!m_file.atEnd()) {
        QByteArray bytes = readLine();
        ++m_line;
        bool tooLong = false;
        if (!bytes.endsWith('\n') && !m_file.atEnd()) {
            tooLong = true;
            while (!m_file.atEnd() && !readLine().endsWith('\n')) { }
        }
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (tooLong || bytes.size() > MaxLineBytes) {
            m_error = QStringLiteral("La línea es demasiado larga");
            return NextResult::BadRecord;
        }
        const QString line = m_decoder->decode(bytes);
        // Blank lines and the old end-of-file mark carry no record.
        const QString bare = line.trimmed();
        if (bare.isEmpty() || bare == QStringLiteral("\x1a"))
            continue;
        splitFields(line);
        m_hasRecord = true;
        return NextResult::Record;
    }
    if (m_file.error() != QFileDevice::NoError) {
        m_error = m_file.errorString();
        return NextResult::BadRecord;
    }
    return NextResult::End;
}

void Reader::splitFields(const QString &line)
{
    if (m_stringDelimiter.isEmpty()) {
        m_fields = line.split(m_fieldDelimiter);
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
    m_field = m_nextField + 1;
    if (m_nextField >= m_fields.size()) {
        m_error = QStringLiteral("Falta el campo %1").arg(m_field);
        return false;
    }
    field = m_fields.at(m_nextField++).trimmed();
    return true;
}

bool Reader::readText(QString &text, int width)
{
    QString field;
    if (!takeField(field))
        return false;
    text = field.left(qMax(width, 0));
    return true;
}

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
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && ++points == 1)
            continue;
        else
            break;
    }
    if (i < n || digits == 0) {
        m_error = QStringLiteral("El campo %1 no es un número: \"%2\"").arg(m_field).arg(field);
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
        m_error = QStringLiteral("El campo %1 no es un número: \"%2\"").arg(m_field).arg(field);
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

bool Reader::readDate(
    int &year, int &month, int &day, const QString &order, const QString &separator)
{
    QString field;
    if (!takeField(field))
        return false;
    const QString o = order.toLower();
    const bool orderOk = o.size() == 3 && o.contains(QLatin1Char('d'))
        && o.contains(QLatin1Char('m')) && o.contains(QLatin1Char('y'));
    const QStringList parts = separator.isEmpty() ? QStringList() : field.split(separator);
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
        m_error = QStringLiteral("El campo %1 no es una fecha: \"%2\"").arg(m_field).arg(field);
        return false;
    }
    year = y;
    month = m;
    day = d;
    return true;
}

} // namespace delimited
