// Drives a drop-down list (or list box) by keys: the control shows captions, the object keeps
// the key each caption stands for. Filled from a table (key and caption columns) or with fixed
// items; panels then select by key and read the chosen key back.
#pragma once

#include "platform/db/database.h"
#include "platform/values/variant.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QVDCJET
{
public:
    static constexpr int MaxItems = 32767;
    static constexpr int NotDone = 156;

    // Fills the control from SourceTbl: keys from SourceKey, captions from SourceField, ordered
    // by the caption when Sorted. 0 done; 156 when the control is of no known kind or the
    // statement failed (the error is shown).
    int FillControl();
    // Adds an item at lPos (from 1), or at the end when lPos is not above 0. A text key loses
    // its trailing blanks.
    void AddItem(const Variant &LKey, const QString &LCaption, int lPos = 0);
    void Clear();
    // "Invalid Combo Key" when no item has the key.
    void RemoveItem(const Variant &Key);

    // Key at a position from 0; Empty when out of range or the list is empty.
    Variant GetIdx(int Ordinal) const;
    QString Text() const { return QVDCGetText(); }
    void setText(const QString &D) { QVDCSetText(D); }
    // The key of the selected item; Empty when nothing is selected.
    Variant Value() const;
    void setValue(const Variant &CombIdx) { SetIdx(CombIdx); }
    int Count() const { return m_count; }

    QString GetText(const Variant &CombIdx) const;
    // The key of the item with that caption; 0 when none.
    Variant GetValue(const QString &CombTxt) const;
    // By position from 1: caption (empty out of range) and key (an empty text out of range).
    QString iText(int aPosV) const;
    Variant iValue(int aPosV) const;
    // Positions from 0, -1 when none or the list is empty.
    int GetOrdText(const QString &CombTxt) const;
    int GetOrd(const Variant &CombIdx) const;
    // Selects the item of the key (nothing selected when it is absent). Returns 0.
    int SetIdx(const Variant &CombIdx);
    // True while SetIdx changes the selection: a click handler ignores what happens meanwhile.
    bool InSet() const { return m_inSet; }

    // The usual fill: the control lists a table's captions by key, sorted by caption.
    int FillFromTable(QWidget *control, db::Database *database, const QString &table,
        const QString &key, const QString &caption);

    void SourceControl(QWidget *control);
    void SecondaryControl(QWidget *control) { m_secondary = control; }
    void SourceField(const QString &field) { m_field = field; }
    void SourceKey(const QString &key) { m_key = key; }
    void SourceDB(db::Database *database) { m_db = database; }
    void SourceTbl(const QString &table) { m_table = table; }
    void Sorted(bool sorted) { m_sorted = sorted; }
    int kind() const { return m_kind; }

    // The control's own lines.
    void QVDCRemoveAll();
    void QVDCAddItem(const QString &StrKeyValue, const QString &FldValue, int lPos = -1);
    void QVDCRemoveItem(int iItem);
    QString QVDCGetText() const;
    void QVDCSetText(const QString &Text);

private:
    int selected() const;
    void resetLists();

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_secondary;
    int m_kind = 0;
    db::Database *m_db = nullptr;
    QString m_table, m_key, m_field;
    bool m_sorted = false;
    int m_count = 0;
    std::vector<Variant> m_keys;
    QStringList m_captions;
    bool m_empty = true;
    bool m_inSet = false;
};
