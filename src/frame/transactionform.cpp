/*
 * A data-entry panel that binds screen fields to the columns of one base table, validates them in
 * order, looks the row up by its key fields, and inserts, updates or deletes it. Columns are
 * registered with keyField, field and shownField. Each column keeps the value stored in the row
 * and an old copy taken when the row was read. Validation runs over the numbers from next_to_vld
 * up to the field being entered, and the last key number triggers the lookup that picks insert or
 * update. startPanel opens the check cursors and the base cursor; unloadPanel and the destructor
 * close them. At confirmation the row is read again under a lock and compared with the old copy,
 * so a change made elsewhere in the meantime stops the write.
 */
#include "frame/transactionform.h"
#include "platform/values/text.h"

#include "frame/bqvm_mod.h"
#include "frame/mainform.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/qv_locfu_mod.h"
#include "runtime/fields/qv_axfun_fields.h"
#include "runtime/fields/qv_axfun_forms.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <utility>

namespace {

const QString NotFoundText = QStringLiteral("No se encontro el registro");
const QString LockedText = QStringLiteral("Registro reservado por otro");
const QString DeleteQuestion = QStringLiteral("¿Realmente desea eliminar estos datos? ");
// Reported through reportError, with NotFoundText, when the key names no row and the mode may not
// follow the key.
constexpr int NotFoundNumber = 1051;

// Return and keypad Enter both count. Only Shift, Control and Alt disqualify the press, so the
// keypad modifier that comes with keypad Enter does not.
bool isEnter(const QKeyEvent *ke)
{
    return (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
        && !(ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

// ModeFollowsKey is taken from the setup here, and again at every start and every return to level
// 1, so the change that a lookup makes to it lasts only until then.
TransactionForm::TransactionForm(const QString &name, const Setup &setup, QWidget *parent)
    : WorkPanel(name, Menu::Default, true, parent)
    , m_setup(setup)
{
    ModeFollowsKey = setup.modeFollowsKey;
}

// Display, and any value outside the switch, gives "DSP".
QString TransactionForm::modeCode(Mode mode)
{
    switch (mode) {
    case Mode::Insert:
        return QStringLiteral("INS");
    case Mode::Update:
        return QStringLiteral("UPD");
    case Mode::Delete:
        return QStringLiteral("DLT");
    case Mode::Display:
        break;
    }
    return QStringLiteral("DSP");
}

TransactionForm::~TransactionForm()
{
    closeCursors();
}

// boundField is 1-based into fields(), and c.bound keeps it 0-based. Validated columns are
// numbered 1, 2, 3 in the order they are added. Shown-only columns keep number 0, so
// columnOfNumber never finds them and they are never validated. With two keys and then one field,
// the numbers are 1, 2, 3 and m_keyCount ends at 2, the number whose validation runs the lookup.
// stored and old start as the blank value of the field's kind, so comparisons have a value before
// any row is read.
int TransactionForm::addColumn(int boundField, const QString &column, bool key, bool validated)
{
    Q_ASSERT(boundField >= 1 && boundField <= fields().size());
    Column c;
    c.name = column;
    c.bound = boundField - 1;
    c.key = key;
    if (validated) {
        // The key fields come first in the validation order.
        Q_ASSERT(!key || m_keyCount == m_validated);
        c.number = ++m_validated;
        if (key)
            m_keyCount = c.number;
    }
    c.stored = blankValue(c);
    c.old = c.stored;
    m_columns.push_back(c);
    return c.number;
}

int TransactionForm::keyField(int boundField, const QString &column)
{
    return addColumn(boundField, column, true, true);
}

int TransactionForm::field(int boundField, const QString &column)
{
    return addColumn(boundField, column, false, true);
}

void TransactionForm::shownField(int boundField, const QString &column)
{
    addColumn(boundField, column, false, false);
}

void TransactionForm::setButtons(QAbstractButton *confirm, QAbstractButton *cancel)
{
    m_confirm = confirm;
    if (confirm) {
        // The confirmation validates the fields itself, invalid dates included. The click of a
        // press that already failed that validation, as the press brought the focus onto the
        // button, says nothing twice.
        Action save = Panel::saveAction([this] {
            if (!std::exchange(m_refusedOnArrival, false))
                confirmEntry(mode);
        });
        save.button = confirm;
        addAction(save);
        // The filter lets eventFilter run confirmFocus when the focus lands on the button.
        // Auto-default lets Enter on the button press it.
        confirm->installEventFilter(this);
        if (auto *push = qobject_cast<QPushButton *>(confirm))
            push->setAutoDefault(true); // Enter on the focused button confirms
    }
    if (cancel) {
        Action cancelling = cancelAction();
        cancelling.button = cancel;
        addAction(cancelling);
        if (auto *push = qobject_cast<QPushButton *>(cancel))
            push->setAutoDefault(true);
    }
}

// Returns the index as a handle. The cursor stays null until openCursors runs, and checkCursor
// gives null for it until then and for any handle out of range.
int TransactionForm::checkTable(const QString &table, const QString &index)
{
    m_checks.push_back(CheckTable { table, index, nullptr });
    return int(m_checks.size()) - 1;
}

db::TableCursor *TransactionForm::checkCursor(int handle) const
{
    if (handle < 0 || handle >= int(m_checks.size()))
        return nullptr;
    return m_checks[size_t(handle)].cursor.get();
}

// The k > 0 test keeps shown-only columns (number 0) out, and keeps out a lookup of 0 meaning "no
// field".
TransactionForm::Column *TransactionForm::columnOfNumber(int k)
{
    for (Column &c : m_columns)
        if (c.number == k && k > 0)
            return &c;
    return nullptr;
}

// Only validated columns count, so a shown-only control gives 0. isFieldControl below includes
// shown-only controls as well.
int TransactionForm::numberOfControl(const QObject *control) const
{
    for (const Column &c : m_columns)
        if (c.number > 0 && fields()[c.bound].control == control)
            return c.number;
    return 0;
}

bool TransactionForm::isFieldControl(const QObject *control) const
{
    for (const Column &c : m_columns)
        if (fields()[c.bound].control == control)
            return true;
    return false;
}

// editMarker holds bound + 1. The result is 0 when the marker is on no column or on a shown-only
// one.
int TransactionForm::CurrentField() const
{
    const int marker = editMarker();
    for (const Column &c : m_columns)
        if (c.bound + 1 == marker)
            return c.number;
    return 0;
}

// Names match without regard to case, and the first match wins. With no match the result is an
// invalid Variant, as in oldValue.
Variant TransactionForm::storedValue(const QString &column) const
{
    for (const Column &c : m_columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.stored;
    return Variant();
}

Variant TransactionForm::oldValue(const QString &column) const
{
    for (const Column &c : m_columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.old;
    return Variant();
}

// Kinds other than text, currency and date are read as whole numbers and cut to 32 bits.
Variant TransactionForm::screenValue(const Column &c) const
{
    const Field &f = fields()[c.bound];
    switch (f.kind) {
    case Field::Kind::Text:
        return Variant(*f.text);
    case Field::Kind::Currency:
        return Variant(*f.money);
    case Field::Kind::Date:
        return Variant(*f.date);
    default:
        return Variant::longValue(int32_t(f.whole()));
    }
}

void TransactionForm::setScreenValue(const Column &c, const Variant &v)
{
    const Field &f = fields()[c.bound];
    switch (f.kind) {
    case Field::Kind::Text:
        *f.text = v.toText();
        break;
    case Field::Kind::Currency:
        *f.money = v.toCurrency();
        break;
    case Field::Kind::Date:
        *f.date = v.isEmpty() || v.isNull() ? EmptyDate : v.toDate();
        break;
    default:
        f.setWhole(v.toInt64());
        break;
    }
}

Variant TransactionForm::blankValue(const Column &c) const
{
    switch (fields()[c.bound].kind) {
    case Field::Kind::Text:
        return Variant(QString());
    case Field::Kind::Currency:
        return Variant(Currency());
    case Field::Kind::Date:
        return Variant(EmptyDate);
    default:
        return Variant::longValue(0);
    }
}

Variant TransactionForm::readColumn(const Column &c) const
{
    switch (fields()[c.bound].kind) {
    case Field::Kind::Text:
        return Variant(m_base->text(c.name));
    case Field::Kind::Currency:
        return Variant(m_base->currency(c.name));
    case Field::Kind::Date:
        return Variant(m_base->date(c.name));
    default:
        return Variant::longValue(int32_t(m_base->number(c.name)));
    }
}

// Text ignores trailing spaces: "ABC  " and "ABC" are the same value, so padding alone never marks
// a change.
bool TransactionForm::sameValue(const Column &c, const Variant &a, const Variant &b) const
{
    switch (fields()[c.bound].kind) {
    case Field::Kind::Text:
        return trimRight(a.toText()) == trimRight(b.toText());
    case Field::Kind::Currency:
        return a.toCurrency() == b.toCurrency();
    case Field::Kind::Date:
        return a.toDate() == b.toDate();
    default:
        return a.toInt64() == b.toInt64();
    }
}

QList<Variant> TransactionForm::screenKey() const
{
    QList<Variant> key;
    for (const Column &c : m_columns)
        if (c.key)
            key << screenValue(c);
    return key;
}

void TransactionForm::noteChanged(const Column &c)
{
    // Changed is only ever raised here. It is cleared by copyStoredToScreen and by the moves that
    // blank the screen.
    Changed = Changed || !sameValue(c, screenValue(c), c.stored);
}

// Only a started form in insert or update mode can report changes. Key columns are skipped because
// they name the row rather than edit it.
bool TransactionForm::hasUnsavedChanges()
{
    if (!m_started || !WorkPanel::hasUnsavedChanges()
        || !(mode == Mode::Insert || mode == Mode::Update))
        return false;
    bool differs = false;
    for (const Column &c : m_columns) {
        if (c.key)
            continue;
        // What the field shows now, typed but not yet read back included.
        readBack(c.bound, false);
        differs = differs || !sameValue(c, screenValue(c), c.stored);
    }
    return differs;
}

void TransactionForm::showStatusMode()
{
    if (MainForm *main = MainForm::instance())
        main->setStatusText(1, QV_AXFUN::ModeName(2, modeCode(mode)));
}

// The number and text go into the LastError fields for ShowDbError to show. The result is true
// when the dialog gives 0 or the picture-error out code.
bool TransactionForm::reportError(int number, const QString &text)
{
    LastErrorNumber = number;
    LastErrorText = text;
    int outCode = 0;
    const int result = QV_LOCFU_MOD::ShowDbError(outCode);
    return outCode == QV_LOCFU_MOD::PictureErrorOutCode || result == 0;
}

// Check cursors are opened with the last flag true and the base cursor with it false. A failed
// base cursor is dropped, so each later use of m_base tests it for null first.
bool TransactionForm::openCursors()
{
    db::Database *database = AppDb();
    if (!database) {
        const db::DbError e = noAppDbError();
        return reportError(e.number, e.text);
    }
    db::DbError e;
    for (CheckTable &check : m_checks) {
        check.cursor = std::make_unique<db::TableCursor>(*database, check.table, check.index, true);
        if (!check.cursor->open(&e))
            return reportError(e.number, e.text);
    }
    m_base = std::make_unique<db::TableCursor>(*database, m_setup.table, m_setup.index, false);
    if (!m_base->open(&e)) {
        m_base.reset();
        return reportError(e.number, e.text);
    }
    return true;
}

void TransactionForm::closeCursors()
{
    // Closing a cursor gives up an edit it still holds: nothing half-done stays locked.
    if (m_base)
        m_base->close();
    m_base.reset();
    for (CheckTable &check : m_checks)
        check.cursor.reset();
}

void TransactionForm::loadStoredRow()
{
    // RowNotFound is also set when there is no cursor, and every column then holds its blank
    // value.
    RowNotFound = !m_base || !m_base->hasCurrentRow();
    for (Column &c : m_columns)
        c.stored = RowNotFound ? blankValue(c) : readColumn(c);
}

void TransactionForm::clearStoredRow()
{
    for (Column &c : m_columns)
        c.stored = blankValue(c);
}

// The key values come in column order, keys only. Locks are freed straight after the seek: the row
// is locked only later, by edit in processConfirmation.
bool TransactionForm::seekKey()
{
    if (!m_base)
        return false;
    const bool found = m_base->seek(db::TableCursor::Seek::Equal, screenKey());
    m_base->database().freeLocks();
    return found;
}

// This copy is what the confirmation compares with the row read under the lock, to find a change
// made since.
void TransactionForm::keepOldValues()
{
    for (Column &c : m_columns)
        c.old = c.stored;
}

// Changed is cleared even when nothing is loaded. With cascade, display() refreshes the screen
// after the load.
void TransactionForm::copyStoredToScreen(bool cascade, bool load)
{
    Changed = false;
    if (load)
        for (const Column &c : m_columns)
            setScreenValue(c, c.stored);
    if (cascade)
        display();
}

void TransactionForm::blankScreen()
{
    for (const Column &c : m_columns)
        setScreenValue(c, blankValue(c));
}

// Returning to level 1 puts mode back to entryMode and resets ModeFollowsKey. Always returns true.
bool TransactionForm::enterLevel(int lvlNum)
{
    Level = lvlNum;
    if (Level == 1) {
        mode = entryMode;
        ModeFollowsKey = m_setup.modeFollowsKey;
    }
    showStatusMode();
    return true;
}

// Caller key values are taken in key-column order. If fewer values are given than there are keys,
// the remaining keys keep their screen values but are still disabled.
void TransactionForm::showCallerKey()
{
    const QList<Variant> key = keyParameters();
    int i = 0;
    for (const Column &c : m_columns) {
        if (!c.key)
            continue;
        if (QWidget *control = fields()[c.bound].control)
            control->setEnabled(false);
        if (i < key.size())
            setScreenValue(c, key[i]);
        ++i;
        WorkPanel::show(c.bound);
    }
}

// Without a mode parameter the form starts in update mode. The cursors must be open before moveTo
// and before onStart, and onStart may ask to exit, which ends the start at once. A Display or
// Delete parameter looks the row up by the caller's key with no entry by the user.
void TransactionForm::startPanel()
{
    m_started = false;
    Level = 0;
    Changed = false;
    ExitRequested = false;
    if (m_modeParameter)
        entryMode = mode = *m_modeParameter;
    else
        entryMode = mode = Mode::Update;
    m_openedForDelete = m_modeParameter && mode == Mode::Delete;
    // A form opened to delete shows the delete picture on its confirm button.
    if (m_openedForDelete && m_confirm)
        Panel::setButtonPicture(m_confirm, Panel::deletePicture());
    ModeFollowsKey = m_setup.modeFollowsKey;
    if (!openCursors()) {
        requestExit();
        return;
    }
    if (m_setup.navigates)
        moveTo(Move::First);
    for (Column &c : m_columns)
        c.old = blankValue(c);
    enterLevel(1);
    // Validation starts again from the first numbered field.
    next_to_vld = 1;
    onStart();
    if (ExitRequested)
        return;
    showStatusMode();
    showCallerKey();
    m_started = true;
    if (m_modeParameter && (mode == Mode::Display || mode == Mode::Delete)) {
        seekKey();
        loadStoredRow();
        keepOldValues();
        if (RowNotFound) {
            messages::show(NotFoundText, QString(), messages::Buttons::Ok, messages::Icon::Warning);
            requestExit();
        } else if (mode == Mode::Display) {
            copyStoredToScreen(true, true);
            QV_AXFUN::LockInputControls(this);
        } else {
            // A form opened to delete shows no more than its messages and the question.
            confirmEntry(Mode::Delete);
            requestExit();
        }
        return;
    }
    startFocus();
}

void TransactionForm::startFocus()
{
    // The key fields are disabled: the first enabled input field takes the focus, and its entry
    // validates the key.
    QWidget *first = nullptr;
    // Stops after 1000 widgets, for a focus chain that never comes back to the form.
    int guard = 0;
    for (QWidget *w = nextInFocusChain(); w && w != this && guard < 1000;
         w = w->nextInFocusChain(), ++guard) {
        if (isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this)
            && (w->focusPolicy() & Qt::TabFocus)) {
            first = w;
            break;
        }
    }
    if (!first)
        return;
    const int k = numberOfControl(first);
    Column *c = columnOfNumber(k);
    // fieldEntry counts entries. If setFocus ran the entry at once, the count has moved and the
    // field is not entered a second time.
    const int entriesBefore = c ? c->entries : 0;
    first->setFocus(Qt::TabFocusReason);
    // Before the window system has activated the form the focus arrives later, as a
    // re-activation that runs no validation: enter the field here then.
    if (c && c->entries == entriesBefore)
        fieldEntry(k);
}

void TransactionForm::fieldEntry(int k)
{
    // The focus that showing the form gives before its start has put the key in place
    // validates nothing.
    if (PromptOpen || !m_started)
        return;
    Column *c = columnOfNumber(k);
    if (!c)
        return;
    ++c->entries;
    // entryRunning stops a second run for the same field when validation gives the focus back to
    // it. enterLevel may switch the mode back to entryMode, and it runs before the validation.
    if (!c->entryRunning) {
        c->entryRunning = true;
        enterLevel(1);
        if (!ExitRequested)
            validateUpTo(k);
        c->entryRunning = false;
    }
    // The field is the one being edited now.
    setEditMarker(c->bound + 1);
    if (auto *edit = qobject_cast<QLineEdit *>(fields()[c->bound].control.data()))
        edit->selectAll();
    checkExit();
}

void TransactionForm::fieldExit(int k)
{
    // Leaving field k pulls the start of the next validation back to k, so an edited field is
    // checked again. For example, next_to_vld 5 and leaving field 3 gives 3.
    if (Level == 1 && next_to_vld > k)
        next_to_vld = k;
}

void TransactionForm::readEditedFields()
{
    // The field under the edit marker is found before the read, then treated like a field that was
    // left: validation restarts at it.
    const int k = CurrentField();
    WorkPanel::ReadEditedFields();
    if (k > 0 && next_to_vld > k)
        next_to_vld = k;
}

// Display mode validates nothing and returns false. m_validatingRange refuses a range started
// while one is already running, for instance from a focus change caused by a check. validateFields
// gets the range from next_to_vld to currFld.
bool TransactionForm::validateUpTo(int currFld)
{
    if (mode == Mode::Display)
        return false;
    readEditedFields();
    if (m_validatingRange)
        return false;
    m_validatingRange = true;
    const bool ok = validateFields(next_to_vld, currFld);
    m_validatingRange = false;
    // The field that keeps the focus (a confirmation from the menu, a check that put the focus
    // back where it was) is still the one being edited: what is typed next must be read.
    for (const Column &c : m_columns)
        if (c.number > 0 && fields()[c.bound].control == focusWidget())
            setEditMarker(c.bound + 1);
    return ok;
}

bool TransactionForm::validateField(int toValid)
{
    // A number with no column passes. Only the last key number runs the lookup, so earlier key
    // fields go through tellRefusal and checkField like any other field. A passed field moves the
    // start of the next validation past it.
    Column *c = columnOfNumber(toValid);
    if (!c)
        return true;
    if (toValid == m_keyCount)
        return validateKey(*c);
    noteChanged(*c);
    WorkPanel::show(c->bound);
    if (tellRefusal(c->bound + 1) || !checkField(toValid))
        return false;
    next_to_vld = toValid + 1;
    LastErrorNumber = 0;
    return true;
}

// With no row, the key is refused only when the mode may not follow the key and the form is not
// inserting. Otherwise the form switches to insert and blanks the non-key fields. With a row,
// insert mode that may not follow the key shows the row and refuses it as a duplicate. When the
// mode may follow the key it switches to update. Either way the old copy is taken here, for the
// confirmation.
bool TransactionForm::validateKey(Column &c)
{
    noteChanged(c);
    WorkPanel::show(c.bound);
    resetKeyFlags();
    seekKey();
    loadStoredRow();
    keepOldValues();
    if (RowNotFound) {
        if (!ModeFollowsKey && mode != Mode::Insert) {
            requestExit();
            reportError(NotFoundNumber, NotFoundText);
            return false;
        }
        mode = entryMode = Mode::Insert;
        for (const Column &other : m_columns)
            if (!other.key)
                setScreenValue(other, blankValue(other));
        display();
        showStatusMode();
    } else {
        if (!ModeFollowsKey && mode == Mode::Insert) {
            copyStoredToScreen(true, true);
            messages::show(QV_LOCFU_MOD::DuplicateText, QString(), messages::Buttons::Ok,
                messages::Icon::Warning);
            return false;
        }
        if (ModeFollowsKey)
            mode = entryMode = Mode::Update;
        copyStoredToScreen(true, true);
        showStatusMode();
    }
    noteChanged(c);
    next_to_vld = c.number + 1;
    LastErrorNumber = 0;
    return true;
}

// Outside a started, changed level-1 form with no prompt open, arrival passes with no checks.
// Otherwise every field is validated, up to one past the last number.
bool TransactionForm::confirmFocus()
{
    return !(m_started && !PromptOpen && Changed && Level == 1) || validateUpTo(m_validated + 1);
}

void TransactionForm::confirmEntry(Mode qvMode)
{
    // m_validated + 1 makes the range take in the last validated field.
    if (Level == 1 && validateUpTo(m_validated + 1))
        processConfirmation(qvMode);
    checkExit();
}

void TransactionForm::enterAction()
{
    confirmEntry(mode);
}

// Always returns false; the outcome shows through requestExit, the mode and the screen. A delete
// runs deleteChecks and asks first, and a "no" or a refused check leaves DeleteConfirmed false.
// Insert and update count as confirmed without a question.
bool TransactionForm::processConfirmation(Mode inMode)
{
    mode = inMode;
    showStatusMode();
    if (mode == Mode::Delete) {
        DeleteConfirmed = false;
        showForDelete(true);
        const bool allowed = deleteChecks();
        keepOldValues();
        if (allowed)
            DeleteConfirmed = messages::show(DeleteQuestion, QString(), messages::Buttons::YesNo,
                                  messages::Icon::Question, messages::Answer::Yes)
                == messages::Answer::Yes;
    } else {
        DeleteConfirmed = true;
    }

    // A refused delete closes a form opened to delete. Any other form goes back to update with the
    // stored row on the screen.
    if (!DeleteConfirmed) {
        if (m_openedForDelete) {
            requestExit();
        } else {
            mode = entryMode = Mode::Update;
            showStatusMode();
            copyStoredToScreen(true, true);
            focusFirstInput();
        }
        return false;
    }

    // The row is looked up again and locked with edit. Reading it once more under the lock gives
    // the values to compare with the copy taken at lookup.
    if (mode != Mode::Insert) {
        seekKey();
        loadStoredRow();
        if (!RowNotFound) {
            db::DbError e;
            if (!m_base->edit(&e)) {
                if (e.number != db::ErrRecordDeleted) {
                    messages::show(
                        LockedText, QString(), messages::Buttons::Ok, messages::Icon::Warning);
                    return false;
                }
                RowNotFound = true; // gone between the read and the lock
            } else {
                EditPending = true;
                loadStoredRow(); // the row as it is now, under the lock
            }
        }
        // A row that has gone counts as changed. So does any non-key column whose locked value
        // differs from the old copy, for example a price of 10 read at lookup that now reads 12.
        bool differs = RowNotFound;
        for (const Column &c : m_columns)
            if (!c.key && !sameValue(c, c.stored, c.old))
                differs = true;
        if (differs) {
            // Nothing of this confirmation is written: the lock goes at once.
            if (EditPending && m_base)
                m_base->cancelUpdate();
            EditPending = false;
            focusFirstInput();
            next_to_vld = 1;
            messages::show(m_setup.table + QStringLiteral(" fue modificada."), QString(),
                messages::Buttons::Ok, messages::Icon::Information);
            rowChanged();
            return false;
        }
    }

    const bool deleting = mode == Mode::Delete;
    const bool written = deleting ? deleteRow(true) : writeRow();
    // After the write the mode falls back to entryMode, so a delete from a form entered in update
    // returns to update for the status line.
    mode = entryMode;
    showStatusMode();
    // A failed insert or update keeps the form open with the user's values; a delete ends it
    // whatever its outcome.
    if (written || deleting)
        afterWrite();
    return false;
}

// Insert sets every column, keys included, and then moves the cursor to the new row through the
// last-modified bookmark. Update sets only non-key columns, and only while the lock taken at
// confirmation is still in edit mode; without it nothing is written and the result is still true.
// Delete removes the current row.
bool TransactionForm::writeRow()
{
    if (!m_base)
        return false;
    db::DbError e;
    bool ok = true;
    if (mode == Mode::Insert) {
        db::Transaction transaction(m_base->database());
        // The new row is begun before the transaction, and is cancelled below when the transaction
        // cannot start.
        m_base->addNew();
        ok = transaction.begin(&e);
        for (const Column &c : m_columns)
            if (ok)
                m_base->setValue(c.name, screenValue(c)); // a refused value fails the update
        ok = ok && m_base->update(&e) && transaction.commit(&e);
        if (ok)
            m_base->gotoBookmark(m_base->lastModified());
        else
            m_base->cancelUpdate();
    } else if (mode == Mode::Update) {
        if (EditPending && m_base->editMode() == db::TableCursor::EditMode::Edit) {
            db::Transaction transaction(m_base->database());
            ok = transaction.begin(&e);
            for (const Column &c : m_columns)
                if (ok && !c.key)
                    m_base->setValue(c.name, screenValue(c));
            ok = ok && m_base->update(&e) && transaction.commit(&e);
            if (!ok)
                m_base->cancelUpdate();
        }
        EditPending = false;
    } else if (mode == Mode::Delete) {
        ok = m_base->remove(&e);
        if (!ok)
            m_base->cancelUpdate();
        EditPending = false;
    }
    if (!ok) {
        // The transaction guard has rolled back: nothing of the row is stored.
        reportError(e.number, e.text);
        focusFirstInput();
        return false;
    }
    LastErrorNumber = 0;
    return true;
}

void TransactionForm::showForDelete(bool cascade)
{
    mode = entryMode = Mode::Delete;
    copyStoredToScreen(cascade, true);
}

bool TransactionForm::deleteRow(bool cascade)
{
    // The cascade flag has no effect: removal goes through writeRow in delete mode.
    Q_UNUSED(cascade);
    mode = Mode::Delete;
    return writeRow();
}

// The cursor is put back where it was: on the same row through its bookmark, or past the end again
// when it had no row and the table has one. This lets moveTo test emptiness without losing its
// place.
bool TransactionForm::tableEmpty()
{
    const bool had = m_base->hasCurrentRow();
    const qint64 bookmark = m_base->bookmark();
    m_base->moveFirst();
    const bool empty = m_base->eof();
    if (had) {
        m_base->gotoBookmark(bookmark);
    } else if (!empty) {
        m_base->moveLast();
        m_base->moveNext(); // back past the end, where it was
    }
    return empty;
}

TransactionForm::MoveResult TransactionForm::moveTo(Move qvop)
{
    next_to_vld = 1;
    if (!m_base)
        return MoveResult::NoRow;
    // An empty table blanks the screen and switches to insert, whatever move was asked for.
    if (tableEmpty()) {
        blankScreen();
        display();
        Changed = false;
        mode = entryMode = Mode::Insert;
        showStatusMode();
        return MoveResult::NoRow;
    }
    bool backward = false;
    switch (qvop) {
    case Move::First:
        m_base->moveFirst();
        break;
    case Move::Next:
        m_base->moveNext();
        break;
    case Move::Previous:
        backward = true;
        m_base->movePrevious();
        break;
    case Move::Last:
        m_base->moveLast();
        break;
    case Move::Key:
        m_base->seek(db::TableCursor::Seek::GreaterOrEqual, screenKey());
        break;
    // Goes to the next row, or, when there is none, back to the starting row and then the one
    // before it. With neither, the screen is blanked and stored values become blank.
    case Move::Neighbour: {
        const qint64 bookmark = m_base->bookmark();
        m_base->moveNext();
        if (!m_base->hasCurrentRow() && m_base->gotoBookmark(bookmark)) {
            m_base->movePrevious();
            backward = true;
        }
        if (!m_base->hasCurrentRow()) {
            blankScreen();
            display();
            Changed = false;
            loadStoredRow();
            return MoveResult::NoRow;
        }
        break;
    }
    }
    loadStoredRow();
    m_base->database().freeLocks();
    if (m_base->hasCurrentRow()) {
        if (ModeFollowsKey) {
            mode = entryMode = Mode::Update;
            showStatusMode();
        }
        copyStoredToScreen(true, true);
        // The key on the screen is the row's own: validating it again at the confirmation would
        // load the row over what the user typed since.
        keepOldValues();
        // Validation restarts at the first field after the key, so the lookup is not run again at
        // confirmation.
        next_to_vld = m_keyCount + 1;
        return MoveResult::Moved;
    }
    // Past either end the screen keeps its values; the cursor goes back to the end it left.
    if (backward)
        m_base->moveFirst();
    else
        m_base->moveLast();
    loadStoredRow();
    return MoveResult::NoRow;
}

// Menu entries 0 to 3 (previous, next, first, last) and 6 (delete) work only on navigating forms
// at level 1. Entry 5 picks a key through selectKey and moves to it. Entry 7 confirms on any form,
// and other entries do nothing. Edited fields are read before each move, so what was typed lowers
// next_to_vld.
void TransactionForm::QVMoveMnu(int index)
{
    if (m_setup.navigates && Level == 1) {
        switch (index) {
        case 0:
            readEditedFields();
            moveTo(Move::Previous);
            break;
        case 1:
            readEditedFields();
            moveTo(Move::Next);
            break;
        case 2:
            readEditedFields();
            moveTo(Move::First);
            break;
        case 3:
            readEditedFields();
            moveTo(Move::Last);
            break;
        case 6:
            processConfirmation(Mode::Delete);
            break;
        default:
            break;
        }
    }
    if (m_setup.navigates && index == 5) {
        bool chosen = false;
        callPanel([&] { chosen = selectKey(); });
        if (chosen) {
            for (const Column &c : m_columns)
                if (c.key)
                    WorkPanel::show(c.bound);
            moveTo(Move::Key);
        }
    }
    if (index == 7)
        confirmEntry(mode);
    checkExit();
}

void TransactionForm::focusFirstInput()
{
    // Key fields and shown-only fields (number 0) are passed over, as are hidden or disabled
    // controls; if none is left, the focus stays where it is.
    for (const Column &c : m_columns) {
        QWidget *control = fields()[c.bound].control;
        if (c.number > m_keyCount && control && control->isVisibleTo(this)
            && control->isEnabled()) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// Every completed write closes the form, after the last edit has been read.
void TransactionForm::afterWrite()
{
    readEditedFields();
    requestExit();
}

void TransactionForm::activated()
{
    // Shows the bare mode code, unlike showStatusMode, which passes it through ModeName.
    if (MainForm *main = MainForm::instance())
        main->setStatusText(1, modeCode(mode));
}

void TransactionForm::unloadPanel()
{
    // The final mode goes back through the caller's parameter before the cursors close.
    if (m_modeParameter)
        *m_modeParameter = mode;
    closeCursors();
}

bool TransactionForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_confirm) {
        if (type == QEvent::FocusIn && userMovedFocus(event)) {
            const bool pressed
                = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
            // The flag is set only for a mouse arrival, because the click that follows would run
            // confirmEntry again. A keyboard arrival brings no click to suppress.
            m_refusedOnArrival = !confirmFocus() && pressed;
        }
        return WorkPanel::eventFilter(watched, event);
    }
    if (!isFieldControl(watched))
        return WorkPanel::eventFilter(watched, event);
    // A key typed in a field comes after any refusal on the confirm button.
    if (type == QEvent::KeyPress)
        m_refusedOnArrival = false;
    // Enter in a field moves on, and does no more.
    if (type == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event))) {
        QV_AXFUN::PressTab();
        return true;
    }
    const int k = numberOfControl(watched);
    // The entry runs before the base filter handles the focus-in, and the exit only after it
    // handles the focus-out.
    if (type == QEvent::FocusIn && k > 0 && userMovedFocus(event))
        fieldEntry(k);
    const bool result = WorkPanel::eventFilter(watched, event);
    if (type == QEvent::FocusOut && k > 0 && userMovedFocus(event))
        fieldExit(k);
    return result;
}

void TransactionForm::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Keys arriving while a menu key is still being handled are swallowed. Bare Shift, Control or
    // Alt presses are left alone, so they never reach the menu.
    if (EventRunning) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt)
        return;
    EventRunning = true;
    BQVM_MOD::DefaultMenuKey(key, int(event->modifiers()), MainForm::instance(), FrameMenuBar());
    EventRunning = false;
    checkExit();
}
