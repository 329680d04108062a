// Small file and text helpers of the standard functions: the next argument of a command text,
// file checks, a quiet delete, a quiet statement, and an array of values saved to a text file
// and read back.
#pragma once

#include "platform/values/variant.h"

#include <QList>
#include <QString>

namespace qv_stdfu_mod {

// Takes the next token off the front of the text: a double-quoted token ("" inside stands for
// ") or the characters before the first blank. The text keeps a blank and the trimmed rest.
// An empty token when there is none.
QString NextArgument(QString &text);

// The file name part of the path when the file exists; empty otherwise.
QString FileNameIfExists(const QString &path);
bool FileExists(const QString &path);
// The same as an Integer: -1 (true) or 0.
int FileExistsFlag(const QString &path);
// True when the file is gone without an error.
bool DeleteFileQuiet(const QString &path);

// Runs a statement of the program on AppDb and ignores any error.
void ExecuteSqlQuiet(const QString &sql);

// One element of a saved array: a value, or one level of nested values.
struct ArrayItem
{
    Variant value;
    bool nested = false;
    QList<Variant> items;
};

// save: writes the elements to the file, one value a line (texts quoted, dates as #YYYY-MM-DD#,
// Null as #NULL#, a nested array as #ARRAY n# and its n values); with no path a new temporary
// file is made and its name returned in path. Otherwise reads them back; when no such file
// exists the path text itself is read as blank-separated or quoted values. deleteAfterLoad
// deletes the file once read. False when the file cannot be written or read.
bool SaveLoadArray(
    QList<ArrayItem> &values, QString &path, bool save, bool deleteAfterLoad = false);

} // namespace qv_stdfu_mod
