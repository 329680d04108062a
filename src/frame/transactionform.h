// TransactionForm: the one-row editor over one base table. It inserts, updates, deletes or shows
// a row field by field, validates the key when the focus moves on, and at confirmation takes the
// row under a lock, checks that nobody changed it meanwhile and writes it in one transaction.
// A concrete form declares its table, key and fields, its checks and its events, and little else.
#pragma once

#include "frame/workpanel.h"
#include "platform/db/table_cursor.h"
#include "platform/values/variant.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <vector>

class QAbstractButton;

class TransactionForm : public WorkPanel
{
    Q_OBJECT
public:
    struct Setup
    {
        QString table; // the base table, named so in the "fue modificada." message
        QString index; // its primary index: the key fields, in order
        // Key validation and navigation switch between insert and update by whether the row
        // exists; otherwise the caller's mode holds and a mismatch is an error.
        bool modeFollowsKey = false;
        // The form moves through its table: the first row at start, the navigation items of
        // the menu, the key's selection list and record deletion.
        bool navigates = false;
    };

    TransactionForm(const QString &name, const Setup &setup, QWidget *parent = nullptr);
    ~TransactionForm() override;

    // What the form does with its row; modeCode gives the status text ("INS", "UPD", "DLT",
    // "DSP").
    enum class Mode { Insert, Update, Delete, Display };
    static QString modeCode(Mode mode);

    // Form state.
    Mode mode = Mode::Update;
    Mode entryMode = Mode::Update; // copied into the mode at every field entry and after each write
    int Level = 0;
    bool ModeFollowsKey = false;
    int next_to_vld = 1; // the first field not validated since it was last entered or read
    bool Changed = false;
    bool EditPending = false;
    bool DeleteConfirmed = true;
    bool RowNotFound = false;

    // Number of validated fields (n); the key fields are 1..keyCount().
    int fieldCount() const { return m_validated; }
    int keyCount() const { return m_keyCount; }
    // The validated field being edited, 0 for none.
    int CurrentField() const;
    const Setup &setup() const { return m_setup; }
    db::TableCursor *baseCursor() const { return m_base.get(); }

    // The confirmation: validates the pending fields, then processes the confirmation.
    void confirmEntry(Mode qvMode);
    void enterAction() override;
    void QVMoveMnu(int index) override;
    // A form that moves through its table selects a key and deletes its row from the menu.
    bool doesRowEntry(RowEntry) const override { return m_setup.navigates; }

    // In insert or update mode, a field the user changed differs from the stored row.
    bool hasUnsavedChanges() override;

    // Stored and old value of a column (as last read, and as taken at key validation).
    Variant storedValue(const QString &column) const;
    Variant oldValue(const QString &column) const;

protected:
    // Declaring the form. Bind each control with WorkPanel's bind functions and hand the field
    // number they return here, in tab order: the key fields first, then the other validated
    // fields. A shown field is stored, compared and written but never validated.
    int keyField(int boundField, const QString &column);
    int field(int boundField, const QString &column);
    void shownField(int boundField, const QString &column);
    // A form that takes its mode from its caller: the parameter is read at start and receives
    // the mode in force when the form closes. Without it the form starts in update mode.
    void bindModeParameter(Mode *modeParameter) { m_modeParameter = modeParameter; }
    // The confirm and cancel buttons (Esc presses cancel).
    void setButtons(QAbstractButton *confirm, QAbstractButton *cancel);
    // A read-only cursor for the delete checks, opened at start before the base cursor; the
    // handle gives it back once the form has started.
    int checkTable(const QString &table, const QString &index);
    db::TableCursor *checkCursor(int handle) const;

    // What the concrete form fills in.
    // The key as the caller gave it, in key field order; handed back unchanged.
    virtual QList<Variant> keyParameters() const { return {}; }
    // The form's own checks for validated field k, after the common frame (a date field whose
    // text is no date is refused before); false after showing the failure (the form puts the
    // focus where it wants it).
    virtual bool checkField(int k)
    {
        Q_UNUSED(k);
        return true;
    }
    // Resets the form's own flags before the key is looked up.
    virtual void resetKeyFlags() { }
    // The delete checks, each showing its own message; false refuses the delete.
    virtual bool deleteChecks() { return true; }
    // Where the focus goes after a changed row or a failed write: by default the first visible,
    // enabled field after the key.
    virtual void focusFirstInput();
    // The after-write event: by default the edited field is read back and the form closes.
    virtual void afterWrite();
    // Runs when the row changed meanwhile.
    virtual void rowChanged() { }
    // Navigating forms: the key's selection list into the key screen values; false when the
    // form has none.
    virtual bool selectKey() { return false; }

    // The routines of the pattern, for forms that need them in their own events.
    enum class Move { First = 1, Next, Previous, Last, Key, Neighbour };
    enum class MoveResult { Moved = 0, NoRow = 101 };
    // SL: enters a level; level 1 takes the entry mode again.
    bool enterLevel(int lvlNum);
    // SA: the caller's key into the key fields, which stay locked.
    void showCallerKey();
    // MV: moves through the table (Key: to the row at or after the screen key; Neighbour: the
    // next row, else the one before); NoRow when no row stands there.
    MoveResult moveTo(Move qvop);
    // VF: validates field k.
    bool validateField(int toValid);
    // VL: validates the fields not validated yet, up to before currFld.
    bool validateUpTo(int currFld);
    // PR: processes the confirmation in a mode (delete asks first).
    bool processConfirmation(Mode inMode);
    // WR: writes the row in one transaction.
    bool writeRow();
    // DC: shows the stored row for deleting.
    void showForDelete(bool cascade);
    // DE: deletes the row.
    bool deleteRow(bool cascade);
    // ZM: the stored values become the old values the change check compares with.
    void keepOldValues();
    // BL: blanks every field.
    void blankScreen();
    void loadStoredRow();
    void clearStoredRow();
    void copyStoredToScreen(bool cascade, bool load);
    // Reads the field being edited back; it is then validated again.
    void readEditedFields();
    void showStatusMode();

    // WorkPanel and Panel hooks.
    void startPanel() override;
    void unloadPanel() override;
    void activated() override;
    bool validField(int k) override { return validateField(k); }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Column
    {
        QString name;
        int bound = -1; // index into WorkPanel's fields
        int number = 0; // validation number, 0 for a shown field
        bool key = false;
        Variant stored;
        Variant old;
        bool entryRunning = false;
        int entries = 0;
    };

    int addColumn(int boundField, const QString &column, bool key, bool validated);
    Column *columnOfNumber(int k);
    int numberOfControl(const QObject *control) const;
    bool isFieldControl(const QObject *control) const;
    Variant screenValue(const Column &c) const;
    void setScreenValue(const Column &c, const Variant &v);
    Variant blankValue(const Column &c) const;
    Variant readColumn(const Column &c) const;
    bool sameValue(const Column &c, const Variant &a, const Variant &b) const;
    QList<Variant> screenKey() const;
    void noteChanged(const Column &c);
    bool validateKey(Column &c);
    bool openCursors();
    void closeCursors();
    void fieldEntry(int k);
    void fieldExit(int k);
    // The validation when the focus reaches the confirm button; false when it refused a field.
    bool confirmFocus();
    void startFocus();
    bool seekKey();
    bool tableEmpty();
    // Shows an error through the shared error box; true when the routine may go on.
    bool reportError(int number, const QString &text);

    Setup m_setup;
    std::vector<Column> m_columns;
    int m_validated = 0;
    int m_keyCount = 0;
    Mode *m_modeParameter = nullptr;
    bool m_openedForDelete = false;
    bool m_started = false;
    bool m_validatingRange = false;
    std::unique_ptr<db::TableCursor> m_base;
    struct CheckTable
    {
        QString table;
        QString index;
        std::unique_ptr<db::TableCursor> cursor;
    };
    std::vector<CheckTable> m_checks;
    QPointer<QAbstractButton> m_confirm;
    bool m_refusedOnArrival = false;
};
