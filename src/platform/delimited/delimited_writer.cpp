/*
 * Builds each record as a list of field texts from the put calls. next joins them with the field
 * delimiter, adds CR LF, encodes the line to Windows-1252 and writes it to a QSaveFile. close
 * writes any fields still pending and commits the file. cancel, which the destructor also runs,
 * drops the temporary file so the target stays as it was.
 */
#include "platform/delimited/delimited_writer.h"

namespace delimited {

Writer::Writer() = default;

Writer::~Writer()
{
    cancel();
}

bool Writer::open(
    const QString &path, const QString &fieldDelimiter, const QString &stringDelimiter)
{
    cancel();
    m_error.clear();
    if (fieldDelimiter.isEmpty() || fieldDelimiter == stringDelimiter) {
        m_error = QStringLiteral("Separador de campos inválido");
        return false;
    }
    m_encoder = std::make_unique<QStringEncoder>("windows-1252");
    if (!m_encoder->isValid()) {
        m_error = QStringLiteral("No se dispone de la codificación windows-1252");
        return false;
    }
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    m_fieldDelimiter = fieldDelimiter;
    m_stringDelimiter = stringDelimiter;
    return true;
}

void Writer::putText(const QString &text)
{
    if (m_stringDelimiter.isEmpty()) {
        m_fields << text;
        return;
    }
    // Each string delimiter inside the text is doubled and the whole is wrapped, so with a double
    // quote the text a"b becomes "a""b".
    QString quoted = text;
    quoted.replace(m_stringDelimiter, m_stringDelimiter + m_stringDelimiter);
    m_fields << m_stringDelimiter + quoted + m_stringDelimiter;
}

void Writer::putNumber(double value)
{
    // Gives up to 15 significant digits with "." as decimal point whatever the locale: 0.1 gives
    // 0.1 and 1e20 gives 1e+20.
    m_fields << QString::number(value, 'g', 15);
}

void Writer::putDate(int year, int month, int day, const QString &order, const QString &separator)
{
    QStringList parts;
    // Letters of order other than d, m and y are skipped; day 5 gives 05 and year 987 gives 0987.
    for (QChar c : order.toLower()) {
        if (c == QLatin1Char('d'))
            parts << QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
        else if (c == QLatin1Char('m'))
            parts << QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
        else if (c == QLatin1Char('y'))
            parts << QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    }
    m_fields << parts.join(separator);
}

bool Writer::next()
{
    if (!m_file.isOpen())
        return false;
    const QByteArray bytes
        = m_encoder->encode(m_fields.join(m_fieldDelimiter) + QStringLiteral("\r\n"));
    // Fields are cleared even when the write fails, so a failed record is not written again by a
    // later call.
    m_fields.clear();
    if (m_file.write(bytes) != bytes.size()) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool Writer::close()
{
    if (!m_file.isOpen())
        return false;
    if (!m_fields.isEmpty() && !next()) {
        // cancelWriting makes the following commit drop the temporary file and leave the target
        // untouched; the error set by next stays in m_error.
        m_file.cancelWriting();
        m_file.commit();
        return false;
    }
    if (!m_file.commit()) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

void Writer::cancel()
{
    m_fields.clear();
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit();
    }
}

} // namespace delimited
