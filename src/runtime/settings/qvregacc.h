// The registry stand-in: reads and writes single values named by one key text such as
// "HKEY_CURRENT_USER\Software\Kolva\Value", kept in the program's own settings store in place of
// a system registry.
#pragma once

#include "platform/values/variant.h"

#include <QString>
#include <QtGlobal>

namespace QVRegAcc {

// The predefined roots, in the order their names are tried.
enum Root : quint32 {
    NoRoot = 0,
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
};

// Value types.
constexpr int TextValue = 1;
constexpr int NumberValue = 4;

// Results besides 0 (the numbers the program's messages have always used).
constexpr int ErrorNotFound = 2;
constexpr int ErrorAccessDenied = 5;
constexpr int ErrorInvalidHandle = 6;
constexpr int ErrorInvalidParameter = 87;

// An open key: a root and a key path under it.
struct KeyHandle
{
    quint32 root = NoRoot;
    QString path;
};

// Splits the key text into its root, key path and value name; a text without a "\" after its
// root shows "Invalid Registry Key" and leaves the value name empty.
void SplitKey(const QString &key, quint32 &root, QString &keyPath, QString &valueName);

// The value of the key text as text (a number in decimal digits); "" when the key or value is
// missing or of another type.
QString ReadRegKey(const QString &sKey);
// 0 with the value (text or number) read; ErrorNotFound when it is missing; -1 for another type.
int ReadValue(const KeyHandle &key, const QString &valueName, Variant &value);

// Writes a text value for a text, a 32-bit number otherwise, creating the key path first when
// needed; 0 on success, else an error number.
int WriteRegKey(const QString &sKey, const Variant &vValue);
// Creates (or opens) the key path of the key text and leaves it open in hKey.
int CreateRegKeyNoCl(const QString &sKey, KeyHandle &hKey);
int CreateRegKey(const QString &sKey);
// Writes a value of the given type into an open key; other types write nothing and give 0.
int WriteValue(const KeyHandle &key, const QString &valueName, int type, const Variant &value);

} // namespace QVRegAcc
