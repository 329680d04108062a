// Writes a delimited text file in Windows-1252 with CR LF line ends, the counterpart of the
// reader; the file appears only when it is closed complete.
#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <memory>

namespace delimited {

class Writer
{
public:
    Writer();
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    bool open(const QString &path, const QString &fieldDelimiter,
        const QString &stringDelimiter = QString());
    bool isOpen() const { return m_file.isOpen(); }
    // Adds a field to the record being built.
    void putText(const QString &text);
    void putNumber(double value);
    // Day and month with two digits, the year with four, in the order given ("dmy").
    void putDate(int year, int month, int day, const QString &order, const QString &separator);
    // Writes the record built so far as one line.
    bool next();
    // Writes any record still open and puts the file in place; false when that failed (the old
    // file, if any, is kept).
    bool close();
    // Drops the file being written.
    void cancel();
    QString errorText() const { return m_error; }

private:
    QSaveFile m_file;
    std::unique_ptr<QStringEncoder> m_encoder;
    QString m_fieldDelimiter;
    QString m_stringDelimiter;
    QStringList m_fields;
    QString m_error;
};

} // namespace delimited
