// Reads the delimited text files the reference imports load: Windows-1252 text (or UTF-8, when
// the file starts with the UTF-8 mark or is UTF-8 with characters beyond ASCII), one record per
// line (CR LF, LF or a lone CR), fields taken left to right. Every read says whether it worked.
#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <memory>

namespace delimited {

// Longest line accepted; a longer one is an error of that line, not a reason to stop reading.
inline constexpr qint64 MaxLineBytes = 64 * 1024;

class Reader
{
public:
    enum class OpenResult { Ok, CannotOpen, Failed };
    enum class NextResult { Record, End, BadRecord };
    enum class Encoding { Windows1252, Utf8 };

    Reader();
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // fieldDelimiter must not be empty; an empty stringDelimiter means fields are never quoted.
    OpenResult open(const QString &path, const QString &fieldDelimiter,
        const QString &stringDelimiter = QString());
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    // How the open file's text is read.
    Encoding encoding() const { return m_encoding; }

    // Moves to the next non-blank line. BadRecord leaves no record current; the next call goes on
    // with the line after it. A line holding a character that text does not hold (a control
    // character, bytes that are no character) is bad; its error names the position, never the
    // character.
    NextResult next();

    // Line number (from 1) of the current record or of the line that was bad.
    int lineNumber() const { return m_line; }
    // Number (from 1) of the last field a read took.
    int fieldNumber() const { return m_field; }
    // Fields of the current record not read yet.
    int fieldsLeft() const { return m_hasRecord ? int(m_fields.size()) - m_nextField : 0; }
    // Why the last open, next or read failed, in the program's language.
    QString errorText() const { return m_error; }
    // The current record's line as it stands in the file (empty when none was read).
    QString lineText() const { return m_hasRecord ? m_lineText : QString(); }
    // The last field a read took, as in the file and quoted for a message (its start only, when
    // it is long).
    QString quotedField() const;
    // A text quoted for a message, its start only when it is longer than shown.
    static QString quote(const QString &text, qsizetype shown = 30);

    // At most width characters of the next field, blanks around it removed.
    bool readText(QString &text, int width);
    // The next field as a number with "." as decimal point; an empty field is 0. The field's
    // text, when asked for, lets a caller read it exactly (money).
    bool readNumber(double &value, QString *numberText = nullptr);
    // The next field checked as such a number and handed back as its text, for a caller that
    // reads it exactly itself.
    bool readNumberText(QString &text);
    // The next field as a date in the given order of "d", "m", "y" (such as "dmy") split by the
    // separator. Only the parts are checked here; the calendar check is the caller's.
    bool readDate(int &year, int &month, int &day, const QString &order, const QString &separator);

private:
    bool takeField(QString &field);
    // The next line without its end (LF, CR LF or a lone CR); false at the end of the file.
    bool readLine(QByteArray &bytes, bool &tooLong);
    Encoding detectEncoding();
    bool numberField(QString &field);
    void splitFields(const QString &line);

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    std::unique_ptr<QStringDecoder> m_decoder;
    Encoding m_encoding = Encoding::Windows1252;
    QString m_fieldDelimiter;
    QString m_stringDelimiter;
    QStringList m_fields;
    QString m_lineText;
    QString m_lastField;
    int m_nextField = 0;
    bool m_hasRecord = false;
    int m_line = 0;
    int m_field = 0;
    QString m_error;
};

} // namespace delimited
