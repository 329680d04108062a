// A small store of named text and number values under key paths, kept in an INI file of our
// own; it holds what the program would otherwise keep in a system registry.
#pragma once

#include <QString>
#include <QtGlobal>

namespace shell {

class SettingsStore
{
public:
    enum class ValueType { Missing, Text, Number, Other };

    explicit SettingsStore(const QString &filePath);

    // The store the program uses: a file in the user's configuration folder unless set.
    static QString defaultFile();
    static void setDefaultFile(const QString &filePath);

    const QString &filePath() const { return m_file; }

    // Key paths use "/" or "\" between their parts and are compared without regard to case.
    bool hasKey(const QString &keyPath) const;
    // Creates the key path (an existing one is kept); false when the store cannot be written.
    bool createKey(const QString &keyPath);

    // The type of the value, its text or number written into the one that applies. An empty
    // name is the key's default value.
    ValueType value(
        const QString &keyPath, const QString &name, QString *text, qint32 *number) const;
    // Writing a value creates its key path; false when the store cannot be written.
    bool setText(const QString &keyPath, const QString &name, const QString &text);
    bool setNumber(const QString &keyPath, const QString &name, qint32 number);

private:
    bool write(const QString &keyPath, const QString &name, const QString &stored);

    QString m_file;
};

} // namespace shell
