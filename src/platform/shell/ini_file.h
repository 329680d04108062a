// Reads a settings file of sections and key=value lines, with section and key names compared
// without regard to case, as the program's settings file has always been read.
#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace shell {

class IniFile
{
public:
    // Nothing when the file cannot be read.
    static std::optional<IniFile> load(const QString &path);
    static IniFile parse(const QString &text);

    // The value of the first such key in the section (surrounding blanks and one pair of
    // enclosing quotes removed); nothing when the section or key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;

private:
    QHash<QString, QString> m_values; // "section\nkey" in lower case
};

// The file folder/baseName.extension, found whatever the case of the extension (the exact
// spelling first); an empty text when there is none.
QString findFileAnyExtensionCase(
    const QString &folder, const QString &baseName, const QString &extension);

// The entry of the folder whose name equals fileName without regard to case (the exact spelling
// first); an empty text when there is none.
QString findFileAnyCase(const QString &folder, const QString &fileName);

} // namespace shell
