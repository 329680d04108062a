/*
 * Keeps a combo box or list widget in step with two parallel arrays, keys and captions, indexed by
 * the control's row from 0. FillControl loads them from a SELECT of the key and caption columns
 * named through the Source* setters, which must run first. AddItem, RemoveItem and Clear change
 * the rows and the arrays together, while the QVDC* members work on the widget's rows. Key lookups
 * go through GetOrd and its loose sameKey match, and while m_empty is set every lookup reports
 * nothing found.
 */
#include "runtime/fields/qvdcjet.h"
#include "platform/values/text.h"

#include "platform/db/dynaset.h"
#include "runtime/dialogs/messages.h"
#include "runtime/fields/qvdctype_mod.h"

#include <QComboBox>
#include <QListWidget>

#include <utility>

namespace {

// Trailing blanks are cut from text keys so that 'AB  ' and 'AB' are stored and looked up alike;
// keys of other kinds pass through unchanged.
Variant storedKey(const Variant &key)
{
    return key.kind() == Variant::Kind::Text ? Variant(trimRight(key.toText())) : key;
}

// Empty and Null match each other and nothing else. Two dates match on the day alone, ignoring the
// time. Two numbers match by value, so integer 3 equals double 3.0. Any other pair, such as a
// number against a text, is compared as text without trailing blanks.
bool sameKey(const Variant &a, const Variant &b)
{
    if (a.isEmpty() || a.isNull() || b.isEmpty() || b.isNull())
        return (a.isEmpty() || a.isNull()) && (b.isEmpty() || b.isNull());
    if (a.kind() == Variant::Kind::Date && b.kind() == Variant::Kind::Date)
        return a.toDate().dayNumber() == b.toDate().dayNumber();
    if (a.isNumeric() && b.isNumeric())
        return a.toDouble() == b.toDouble();
    return trimRight(a.toText()) == trimRight(b.toText());
}

} // namespace

void QVDCJET::SourceControl(QWidget *control)
{
    m_control = control;
    // The kind is fixed here, and FillControl refuses a control whose kind is Other.
    QVDCTYPE_MOD::ListControlKind(control, m_kind);
}

void QVDCJET::resetLists()
{
    m_keys.clear();
    m_captions.clear();
}

int QVDCJET::FillControl()
{
    // The arrays are emptied before any check, so a refused or failed fill leaves no stale keys
    // behind.
    resetLists();
    if (m_kind == QVDCTYPE_MOD::Other || !m_control)
        return NotDone;
    // Each name is quoted before it goes into the statement; if any name is rejected, the error
    // path below shows all three names.
    QString key, field, table;
    db::DbError e;
    if (!m_db) {
        e = { db::ErrGeneral,
            QStringLiteral("No hay una base de datos de la que llenar la lista.") };
    } else if (!db::quoteIdentifier(m_key, &key) || !db::quoteIdentifier(m_field, &field)
        || !db::quoteIdentifier(m_table, &table)) {
        e = { db::ErrGeneral,
            QStringLiteral("Nombre inválido en '%1', '%2', '%3'.").arg(m_table, m_key, m_field) };
    } else {
        QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(key, field, table);
        if (m_sorted)
            sql += QStringLiteral(" ORDER BY %1").arg(field);
        db::Dynaset rows(*m_db, sql);
        if (rows.open(&e)) {
            // An empty table leaves no stale lines behind in the control either.
            m_count = 0;
            QVDCRemoveAll();
            // With no rows the fill still counts as done and returns 0, leaving the control and
            // the arrays empty.
            if (rows.eof()) {
                m_empty = true;
                return 0;
            }
            // At most MaxItems rows are taken, and rows beyond that are never read.
            for (; !rows.eof() && m_count < MaxItems; rows.moveNext()) {
                const Variant k = storedKey(rows.value(0));
                const QString caption = rows.value(1).toText();
                QVDCAddItem(k.toText(), caption);
                m_keys.push_back(k);
                m_captions << caption;
                ++m_count;
                m_empty = false;
            }
            // A read error is checked only after the loop and sends the rows already added through
            // the failure path.
            if (!rows.readError())
                return 0;
            e = rows.readError();
        }
    }
    // On any failure the control and the lists are emptied, the error number and text are shown,
    // and NotDone is returned.
    m_count = 0;
    m_empty = true;
    QVDCRemoveAll();
    messages::show(QStringLiteral("%1 %2").arg(e.number).arg(e.text));
    return NotDone;
}

void QVDCJET::AddItem(const Variant &LKey, const QString &LCaption, int lPos)
{
    Variant k = storedKey(LKey);
    if (lPos > 0) {
        // lPos counts from 1 and is clamped to the end: with 3 items, lPos 1 inserts at row 0 and
        // lPos 10 appends at row 3.
        const int at = std::min(lPos - 1, int(m_keys.size()));
        QVDCAddItem(k.toText(), LCaption, at);
        // Moved in: a copy inserted mid-vector goes through a temporary that GCC 12 at -O3
        // takes for uninitialised inside std::variant.
        m_keys.insert(m_keys.begin() + at, std::move(k));
        m_captions.insert(at, LCaption);
    } else {
        QVDCAddItem(k.toText(), LCaption);
        m_keys.push_back(k);
        m_captions << LCaption;
    }
    ++m_count;
    // Fixed lists are built with Clear and AddItem: an added item must be found.
    m_empty = false;
}

void QVDCJET::Clear()
{
    resetLists();
    m_count = 0;
    QVDCRemoveAll();
    m_empty = true;
}

void QVDCJET::RemoveItem(const Variant &Key)
{
    // Removes the first item whose key matches loosely; an unknown key shows the message and
    // changes nothing.
    const int at = GetOrd(Key);
    if (at < 0) {
        messages::show(QStringLiteral("Clave de Lista inválida"));
        return;
    }
    QVDCRemoveItem(at);
    m_keys.erase(m_keys.begin() + at);
    m_captions.removeAt(at);
    --m_count;
}

int QVDCJET::FillFromTable(QWidget *control, db::Database *database, const QString &table,
    const QString &key, const QString &caption)
{
    SourceControl(control);
    SourceDB(database);
    SourceTbl(table);
    SourceKey(key);
    SourceField(caption);
    Sorted(true);
    return FillControl();
}

Variant QVDCJET::GetIdx(int Ordinal) const
{
    if (m_empty || Ordinal < 0 || Ordinal >= int(m_keys.size()))
        return Variant();
    return m_keys[size_t(Ordinal)];
}

int QVDCJET::selected() const
{
    // A return of -1 means nothing is selected or the control is of neither kind, and a deleted
    // widget (a null QPointer) also gives -1.
    if (auto *combo = qobject_cast<QComboBox *>(m_control.data()))
        return combo->currentIndex();
    if (auto *list = qobject_cast<QListWidget *>(m_control.data()))
        return list->currentRow();
    return -1;
}

Variant QVDCJET::Value() const
{
    return GetIdx(selected());
}

QString QVDCJET::GetText(const Variant &CombIdx) const
{
    const int at = GetOrd(CombIdx);
    return at < 0 ? QString() : m_captions[at];
}

Variant QVDCJET::GetValue(const QString &CombTxt) const
{
    // Captions are compared exactly here, blanks included, unlike GetOrdText, and the first match
    // wins. When nothing matches the result is the number 0, not Empty.
    if (!m_empty)
        for (int i = 0; i < m_captions.size(); ++i)
            if (m_captions[i] == CombTxt)
                return m_keys[size_t(i)];
    return Variant(0);
}

QString QVDCJET::iText(int aPosV) const
{
    return aPosV >= 1 && aPosV <= m_captions.size() ? m_captions[aPosV - 1] : QString();
}

Variant QVDCJET::iValue(int aPosV) const
{
    return aPosV >= 1 && aPosV <= int(m_keys.size()) ? m_keys[size_t(aPosV - 1)]
                                                     : Variant(QString());
}

int QVDCJET::GetOrdText(const QString &CombTxt) const
{
    if (m_empty)
        return -1;
    const QString want = trimRight(CombTxt);
    for (int i = 0; i < m_captions.size(); ++i)
        if (trimRight(m_captions[i]) == want)
            return i;
    return -1;
}

int QVDCJET::GetOrd(const Variant &CombIdx) const
{
    if (m_empty)
        return -1;
    const Variant want = storedKey(CombIdx);
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (sameKey(m_keys[i], want))
            return int(i);
    return -1;
}

int QVDCJET::SetIdx(const Variant &CombIdx)
{
    const int at = GetOrd(CombIdx);
    // m_inSet stays raised around the change because Qt emits the selection signals synchronously,
    // so handlers can check InSet. An absent key gives -1, which clears the selection.
    m_inSet = true;
    if (auto *combo = qobject_cast<QComboBox *>(m_control.data()))
        combo->setCurrentIndex(at);
    else if (auto *list = qobject_cast<QListWidget *>(m_control.data()))
        list->setCurrentRow(at);
    m_inSet = false;
    return 0;
}

void QVDCJET::QVDCRemoveAll()
{
    if (auto *combo = qobject_cast<QComboBox *>(m_control.data()))
        combo->clear();
    else if (auto *list = qobject_cast<QListWidget *>(m_control.data()))
        list->clear();
}

void QVDCJET::QVDCAddItem(const QString &StrKeyValue, const QString &FldValue, int lPos)
{
    Q_UNUSED(StrKeyValue); // only the foreign list kinds show the key
    if (auto *combo = qobject_cast<QComboBox *>(m_control.data())) {
        if (lPos >= 0)
            combo->insertItem(lPos, FldValue);
        else
            combo->addItem(FldValue);
    } else if (auto *list = qobject_cast<QListWidget *>(m_control.data())) {
        if (lPos >= 0)
            list->insertItem(lPos, FldValue);
        else
            list->addItem(FldValue);
    }
}

void QVDCJET::QVDCRemoveItem(int iItem)
{
    // For a list, takeItem hands ownership of the row's item back to the caller, which is why it
    // is deleted.
    if (auto *combo = qobject_cast<QComboBox *>(m_control.data()))
        combo->removeItem(iItem);
    else if (auto *list = qobject_cast<QListWidget *>(m_control.data()))
        delete list->takeItem(iItem);
}

QString QVDCJET::QVDCGetText() const
{
    const int at = selected();
    if (auto *combo = qobject_cast<QComboBox *>(m_control.data()))
        return at < 0 ? QString() : combo->itemText(at);
    if (auto *list = qobject_cast<QListWidget *>(m_control.data()))
        return at < 0 || !list->item(at) ? QString() : list->item(at)->text();
    return QString();
}

void QVDCJET::QVDCSetText(const QString &Text)
{
    const int at = selected();
    if (at < 0)
        return;
    // The stored caption follows the new text only for rows that the arrays cover.
    if (at < m_captions.size())
        m_captions[at] = Text;
    if (auto *combo = qobject_cast<QComboBox *>(m_control.data()))
        combo->setItemText(at, Text);
    else if (auto *list = qobject_cast<QListWidget *>(m_control.data()))
        list->item(at)->setText(Text);
}
