/*
 * Splits one key text into a root, a key path and a value name, then reads or writes that value in
 * the program's settings store. In that store a key path is the root's full name, a backslash and
 * the key path. Each operation opens the default settings file again through store(). Writes
 * create the key path first when it is missing. Each failure comes back as one of the header's
 * error numbers.
 */
#include "runtime/settings/qvregacc.h"

#include "platform/shell/settings_store.h"
#include "runtime/dialogs/messages.h"

#include <limits>

namespace QVRegAcc {

namespace {

struct RootName
{
    const char *name;
    Root root;
};

// Each name ends with a backslash, so a prefix match also needs the separator; SplitKey tries the
// names in this order.
constexpr RootName Roots[] = {
    { "HKEY_CLASSES_ROOT\\", ClassesRoot },
    { "HKEY_CURRENT_USER\\", CurrentUser },
    { "HKEY_LOCAL_MACHINE\\", LocalMachine },
    { "HKEY_USERS\\", Users },
};

QString rootName(quint32 root)
{
    for (const auto &r : Roots)
        if (r.root == root)
            return QString::fromLatin1(r.name).chopped(1);
    return QString();
}

// The store's key path of an open key.
QString storePath(const KeyHandle &key)
{
    // Root CurrentUser with path "Software\App" gives "HKEY_CURRENT_USER\Software\App"; an unknown
    // root gives an empty root name.
    return rootName(key.root) + QLatin1Char('\\') + key.path;
}

shell::SettingsStore store()
{
    return shell::SettingsStore(shell::SettingsStore::defaultFile());
}

} // namespace

void SplitKey(const QString &key, quint32 &root, QString &keyPath, QString &valueName)
{
    QString rest = key.trimmed();
    root = NoRoot;
    for (const auto &r : Roots) {
        const QString name = QString::fromLatin1(r.name);
        // Only the copy is upper-cased, so the root matches without regard to case while the key
        // path and value name keep their case.
        if (rest.toUpper().startsWith(name)) {
            root = r.root;
            rest = rest.mid(name.size());
            break;
        }
    }
    // The last backslash marks off the value name: "HKEY_CURRENT_USER\Software\App\Size" gives key
    // path "Software\App" and value name "Size". A text with no known root keeps NoRoot and is
    // split whole.
    const qsizetype slash = rest.lastIndexOf(QLatin1Char('\\'));
    if (slash < 0) {
        messages::show(QStringLiteral("Clave de Registro inválida"));
        keyPath = rest;
        valueName.clear();
        return;
    }
    keyPath = rest.left(slash);
    valueName = rest.mid(slash + 1);
}

int ReadValue(const KeyHandle &key, const QString &valueName, Variant &value)
{
    QString text;
    qint32 number = 0;
    switch (store().value(storePath(key), valueName, &text, &number)) {
    case shell::SettingsStore::ValueType::Missing:
        return ErrorNotFound;
    case shell::SettingsStore::ValueType::Text:
        value = Variant(text);
        return 0;
    case shell::SettingsStore::ValueType::Number:
        value = Variant::longValue(number);
        return 0;
    case shell::SettingsStore::ValueType::Other:
        break;
    }
    return -1;
}

QString ReadRegKey(const QString &sKey)
{
    KeyHandle key;
    QString valueName;
    SplitKey(sKey, key.root, key.path, valueName);
    // An unknown root, a missing key and an unreadable value all give the same empty text.
    if (key.root == NoRoot || !store().hasKey(storePath(key)))
        return QString();
    Variant value;
    if (ReadValue(key, valueName, value) != 0)
        return QString();
    return value.toText();
}

int CreateRegKeyNoCl(const QString &sKey, KeyHandle &hKey)
{
    QString valueName;
    SplitKey(sKey, hKey.root, hKey.path, valueName);
    if (hKey.root == NoRoot)
        return ErrorInvalidHandle;
    // The value name is parsed but not used; only the key path is created.
    return store().createKey(storePath(hKey)) ? 0 : ErrorAccessDenied;
}

int CreateRegKey(const QString &sKey)
{
    KeyHandle key;
    return CreateRegKeyNoCl(sKey, key);
}

int WriteValue(const KeyHandle &key, const QString &valueName, int type, const Variant &value)
{
    if (key.root == NoRoot)
        return ErrorInvalidHandle;
    if (type == TextValue)
        return store().setText(storePath(key), valueName, value.toText()) ? 0 : ErrorAccessDenied;
    if (type == NumberValue) {
        const int64_t n = value.toInt64();
        // A number outside 32 bits, such as 3000000000, is refused before anything is written.
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            return ErrorInvalidParameter;
        return store().setNumber(storePath(key), valueName, qint32(n)) ? 0 : ErrorAccessDenied;
    }
    return 0;
}

int WriteRegKey(const QString &sKey, const Variant &vValue)
{
    KeyHandle key;
    QString valueName;
    SplitKey(sKey, key.root, key.path, valueName);
    if (key.root == NoRoot)
        return ErrorInvalidHandle;
    if (!store().hasKey(storePath(key)) && !store().createKey(storePath(key)))
        return ErrorAccessDenied;
    // Any kind other than text, a date for instance, is written as a number through toInt64.
    const int type = vValue.kind() == Variant::Kind::Text ? TextValue : NumberValue;
    return WriteValue(key, valueName, type, vValue);
}

} // namespace QVRegAcc
