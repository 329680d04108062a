/*
 * Binds edit controls and lists to program variables through a list of Field records, numbered
 * from 1 in the order bind adds them. show and display copy variables into controls; readBack and
 * readNumber copy text back into variables. A text that cannot be read is refused: the variable
 * keeps what the failed reading left and the text stays as typed until the program sets another
 * value. The event filter tracks the field being edited in m_editMarker and queues each field's
 * leave check after a focus-out. A refusal blocks user events and leave checks through tellRefusal
 * until it is corrected. RefreshCycle reads the edited field, runs onRefresh, reloads the grids
 * and redisplays, driven by the StartRefresh, RefreshRequested and FilterChanged flags.
 */
#include "frame/workpanel.h"

#include "frame/mainform.h"
#include "frame/panelgrid.h"
#include "platform/values/text.h"
#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/qv_mcal_mod.h"
#include "runtime/dialogs/qvcalc_mod.h"
#include "runtime/fields/field_look.h"
#include "runtime/fields/qv_axfun_fields.h"
#include "runtime/fields/qv_stdfu_mod_keys.h"
#include "runtime/fields/qvdcjet.h"
#include "runtime/format/qv_axfun.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/qvdtfun_mod.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>

namespace {

// Set while validateFields walks the fields, so a validField that calls validateFields again gets
// false instead of recursing.
bool g_validating = false;

// Why a number field's text is refused, naming the field when it has a caption.
QString refusalText(const QString &caption, const QString &what)
{
    // Without a caption the reason stands alone and its first letter is capitalised, e.g. "el
    // valor..." becomes "El valor...".
    if (caption.isEmpty())
        return what.at(0).toUpper() + what.mid(1);
    return caption + QStringLiteral(": ") + what;
}

} // namespace

WorkPanel::WorkPanel(const QString &name, Menu menu, bool modal, QWidget *parent)
    : Panel(name, menu, modal, parent)
{ }

WorkPanel::~WorkPanel()
{
    // The grids' widgets go after this object: they must not call back into it meanwhile.
    for (PanelGrid *g : std::as_const(m_grids))
        g->detach();
}

// Returns the field's 1-based number, which is the list size after the append: the first bound
// field gets 1. onLeave(int), tellRefusal and m_editMarker use the same numbering.
int WorkPanel::bind(Field f)
{
    // A field bound without a separate control uses its edit as the control. The event filter on
    // the control routes its focus, key and mouse events into eventFilter.
    if (!f.control)
        f.control = f.edit;
    f.control->installEventFilter(this);
    if (f.edit) {
        field_look::showReadOnlyState(*f.edit);
        // Edits to a filter field do not set m_userEdited; instead, readBack raises the refresh
        // flags when the value changes.
        if (!f.filter)
            connect(f.edit, &QLineEdit::textEdited, this, [this] { m_userEdited = true; });
    } else if (auto *list = qobject_cast<QComboBox *>(f.control.data())) {
        connect(list, &QComboBox::activated, this, [this] { m_userEdited = true; });
    }
    // With picture ">" the text turns uppercase as it is typed. The cursor position is restored
    // because setText moves the cursor to the end.
    if (f.edit && f.picture == QLatin1String(">")) {
        QLineEdit *edit = f.edit;
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &t) {
            const QString up = t.toUpper();
            if (up != t) {
                const int pos = edit->cursorPosition();
                edit->setText(up);
                edit->setCursorPosition(pos);
            }
        });
    }
    m_fields << f;
    return int(m_fields.size());
}

int WorkPanel::bindText(QLineEdit *edit, QString *var, const QString &picture, bool filter)
{
    Field f;
    f.edit = edit;
    f.kind = Field::Kind::Text;
    f.picture = picture;
    f.filter = filter;
    f.text = var;
    return bind(f);
}

int WorkPanel::bindCurrency(
    QLineEdit *edit, Currency *var, int width, int decimals, const QString &picture, bool filter)
{
    Field f;
    f.edit = edit;
    f.kind = Field::Kind::Currency;
    f.width = width;
    f.decimals = decimals;
    f.picture = picture;
    f.filter = filter;
    f.money = var;
    return bind(f);
}

int WorkPanel::bindDate(QLineEdit *edit, Date *var, const QString &picture)
{
    Field f;
    f.edit = edit;
    f.kind = Field::Kind::Date;
    f.picture = picture;
    f.date = var;
    return bind(f);
}

qint64 WorkPanel::keyOf(const QVDCJET &list)
{
    const Variant key = list.Value();
    return key.isEmpty() || key.isNull() ? 0 : key.toInt64();
}

void WorkPanel::showKey(QVDCJET &list, qint64 key)
{
    list.SetIdx(Variant::integer(qint16(key)));
}

int WorkPanel::bindTextKeyList(QWidget *control, QVDCJET &list, QString *var)
{
    // The field holds the item's position; the variable its key.
    Field f;
    f.kind = Field::Kind::List;
    f.control = control;
    // Each closure holds list and var by reference, so both must outlive this panel's field list.
    // whole turns the variable's key into a list position, and setWhole turns a position back into
    // a key. An item without a key stores an empty string.
    f.whole = [&list, var] { return qint64(list.GetOrd(Variant(trimRight(*var)))); };
    f.setWhole = [&list, var](qint64 at) {
        const Variant key = list.GetIdx(int(at));
        *var = key.isEmpty() || key.isNull() ? QString() : key.toText();
    };
    f.readList = [&list] { return qint64(list.GetOrd(list.Value())); };
    f.showList = [&list](qint64 at) { list.SetIdx(list.GetIdx(int(at))); };
    return bind(f);
}

QLineEdit *WorkPanel::newField(const QString &objectName, int chars, Qt::Alignment alignment)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setMaxLength(chars);
    if (alignment != Qt::AlignLeft)
        edit->setAlignment(alignment);
    const QFontMetrics metrics = edit->fontMetrics();
    // Each character gets the larger of the '0' advance and the average width plus 1, and 14
    // pixels are added for the frame, with a minimum of 30. For example, 8-pixel digits and 10
    // characters give 94 pixels.
    const int perChar
        = std::max(metrics.horizontalAdvance(QLatin1Char('0')), metrics.averageCharWidth() + 1);
    edit->setFixedWidth(std::max(30, perChar * chars + 14));
    return edit;
}

QLineEdit *WorkPanel::textField(
    const QString &objectName, int chars, QString *var, const QString &picture)
{
    QLineEdit *edit = newField(objectName, chars, Qt::AlignLeft);
    bindText(edit, var, picture);
    return edit;
}

QLineEdit *WorkPanel::moneyField(const QString &objectName, int chars, Currency *var, int width,
    int decimals, const QString &picture)
{
    QLineEdit *edit = newField(objectName, chars, Qt::AlignRight);
    bindCurrency(edit, var, width, decimals, picture);
    return edit;
}

QLineEdit *WorkPanel::dateField(const QString &objectName, Date *var, const QString &picture)
{
    // The width comes from the picture length, e.g. "dd/mm/yyyy" allows 10 characters.
    QLineEdit *edit = newField(objectName, picture.size(), Qt::AlignLeft);
    bindDate(edit, var, picture);
    return edit;
}

void WorkPanel::show(int index)
{
    Field &f = m_fields[index];
    // A refused text stays as typed, for correction, while the variable holds what the refused
    // reading left in it; a value the program gives it ends the refusal.
    if (!f.refusal.isEmpty()) {
        // An unchanged variable means nothing has been assigned since the refusal, so the typed
        // text stays. Otherwise the program set a value, so the refusal ends and the new value is
        // shown.
        if (variableOf(f) == f.refusedValue)
            return;
        f.refusal.clear();
    }
    if (f.kind == Field::Kind::List) {
        // A list shows the position that whole() computes from the variable's key.
        if (f.control && f.showList)
            f.showList(f.whole());
        return;
    }
    if (!f.edit)
        return;
    QString t;
    switch (f.kind) {
    case Field::Kind::Text:
        t = f.picture == QLatin1String(">") ? f.text->toUpper() : *f.text;
        break;
    case Field::Kind::Integer:
    case Field::Kind::Long:
        // Whole-number kinds go through whole() and are shown as a double with the field's
        // picture.
        t = QV_AXFUN::ShownNumber(Variant(double(f.whole())), f.picture);
        break;
    case Field::Kind::Currency:
        t = QV_AXFUN::ShownNumber(Variant(*f.money), f.picture);
        break;
    case Field::Kind::Date:
        t = qvdtfun_mod::DateToText(Variant(*f.date), f.picture);
        break;
    case Field::Kind::List:
        break;
    }
    // Setting the text only when it differs keeps the cursor and selection of an unchanged field.
    if (f.edit->text() != t)
        f.edit->setText(t);
}

void WorkPanel::display()
{
    for (int i = 0; i < m_fields.size(); ++i)
        show(i);
}

// touchFlags lets a changed filter field request a refresh. Every path that refuses the text
// returns before show, so the refused text is not overwritten.
void WorkPanel::readBack(int index, bool touchFlags)
{
    Field &f = m_fields[index];
    if (!f.control)
        return;
    bool changed = false;
    switch (f.kind) {
    case Field::Kind::List: {
        const qint64 v = f.readList ? f.readList() : 0;
        changed = v != f.whole();
        f.setWhole(v);
        break;
    }
    case Field::Kind::Text: {
        QString t = f.edit->text();
        if (f.picture == QLatin1String(">"))
            t = t.toUpper();
        // Trailing spaces do not count as a change, so "AB " against "AB" is unchanged, but the
        // variable still takes the text with its spaces.
        changed = trimRight(t) != trimRight(*f.text);
        *f.text = t;
        break;
    }
    case Field::Kind::Integer:
    case Field::Kind::Long:
    case Field::Kind::Currency:
        if (!readNumber(index, changed))
            return;
        break;
    case Field::Kind::Date: {
        int error = 0;
        const QString t = f.edit->text();
        // Blank text is read as an empty date, not as an error.
        const Date d = t.trimmed().isEmpty()
            ? EmptyDate
            : qv_stdfu_mod::TextToDate(t, f.picture, *f.date, error);
        // The variable becomes EmptyDate before refuse records it, so show keeps the typed text
        // until the program assigns another date. The filter flags still rise if this cleared a
        // date.
        if (error != 0) {
            // An impossible date is no date.
            changed = !f.date->isEmpty();
            *f.date = EmptyDate;
            refuse(f, QStringLiteral("Fecha inválida"));
            if (touchFlags && f.filter && changed)
                FilterChanged = RefreshRequested = KeepPosition = true;
            return;
        }
        f.refusal.clear();
        changed = d != *f.date;
        *f.date = d;
        break;
    }
    }
    if (touchFlags && f.filter && changed) {
        FilterChanged = true;
        RefreshRequested = true;
        KeepPosition = true;
        // StartRefresh is cleared so the coming cycle counts as a requested refresh.
        StartRefresh = false;
    }
    // Showing the value read back displays its normal form, e.g. the uppercase text.
    show(index);
}

bool WorkPanel::readNumber(int index, bool &changed)
{
    Field &f = m_fields[index];
    using Status = QV_AXFUN::FieldReading::Status;
    const bool money = f.kind == Field::Kind::Currency;
    QString t = f.edit->text();
    if (QV_AXFUN::InsertsSeparators(f.picture))
        t = QString::number(
            QV_AXFUN::PictureTextToNumber(t, f.picture), 'f', money ? f.decimals : 0);
    const QV_AXFUN::FieldReading r = money
        ? QV_AXFUN::ReadCurrencyField(t, f.width, f.decimals)
        : QV_AXFUN::ReadWholeField(t, f.width, f.kind == Field::Kind::Integer ? 4 : 9);
    const QString caption = f.caption ? f.caption() : QString();
    // Only used in the Ok case, where a reading within bounds can still be negative.
    const bool negative = money ? r.money < Currency() : r.whole < 0;
    QString why;
    switch (r.status) {
    case Status::NotANumber:
        why = QStringLiteral("\"%1\" no es un número.").arg(f.edit->text().trimmed());
        break;
    case Status::AboveLargest:
        why = QStringLiteral("el valor no puede ser mayor que %1.").arg(r.bound);
        break;
    case Status::BelowSmallest:
        // For fields marked with refuseNegative, a value below the lower bound is reported as
        // negative instead of naming the bound.
        why = f.refuseNegative ? QStringLiteral("el valor no puede ser negativo.")
                               : QStringLiteral("el valor no puede ser menor que %1.").arg(r.bound);
        break;
    case Status::Ok:
        if (f.refuseNegative && negative)
            why = QStringLiteral("el valor no puede ser negativo.");
        break;
    }
    // On refusal the variable is untouched and changed is false, so no filter refresh starts.
    // Returning false makes readBack skip show, so the text stays for correction.
    if (!why.isEmpty()) {
        refuse(f, refusalText(caption, why));
        changed = false;
        return false;
    }
    // A good reading ends any earlier refusal of this field.
    f.refusal.clear();
    if (money) {
        changed = r.money != *f.money;
        *f.money = r.money;
    } else {
        changed = r.whole != f.whole();
        f.setWhole(r.whole);
    }
    return true;
}

// Marks every field bound to control; it only finds fields already bound.
void WorkPanel::refuseNegative(QWidget *control)
{
    for (Field &f : m_fields)
        if (f.control == control)
            f.refuseNegative = true;
}

// Applies to every field bound to control, so it must come after the bind.
void WorkPanel::setFieldCaption(QWidget *control, std::function<QString()> caption)
{
    for (Field &f : m_fields)
        if (f.control == control)
            f.caption = caption;
}

void WorkPanel::refuse(Field &f, const QString &why)
{
    f.refusal = why;
    // The stored value lets show tell whether the program has changed the variable since the
    // refusal.
    f.refusedValue = variableOf(f);
}

Variant WorkPanel::variableOf(const Field &f) const
{
    switch (f.kind) {
    case Field::Kind::Currency:
        return *f.money;
    case Field::Kind::Date:
        return *f.date;
    case Field::Kind::Integer:
    case Field::Kind::Long:
        // Whole numbers are wrapped as Currency so they compare as Variants. Text and List give an
        // empty Variant, and refuse is only reached for dates and numbers.
        return Currency::fromInt(f.whole());
    default:
        return Variant();
    }
}

bool WorkPanel::holdsRefusal(int index) const
{
    // index is 0-based here. Only a field the user can still change counts, so a refused field
    // that was later disabled or made read-only blocks nothing.
    if (index < 0 || index >= m_fields.size())
        return false;
    const Field &f = m_fields[index];
    return !f.refusal.isEmpty() && f.edit && f.edit->isEnabled() && !f.edit->isReadOnly();
}

int WorkPanel::firstRefusedField() const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (holdsRefusal(i))
            return i;
    return -1;
}

bool WorkPanel::tellRefusal(int field)
{
    // field is the 1-based number from bind.
    const int index = field - 1;
    if (!holdsRefusal(index))
        return false;
    Field &f = m_fields[index];
    // One message per attempt: the queued reset runs after the current event. A second call in the
    // same attempt therefore moves the focus back without repeating the message.
    if (!m_refusalTold) {
        m_refusalTold = true;
        // What the user does next is another attempt, whatever path this one took.
        QMetaObject::invokeMethod(
            this, [this] { m_refusalTold = false; }, Qt::QueuedConnection);
        // A date refusal is shown with m_dateRefusalTitle; the others go through messages::info.
        if (f.kind == Field::Kind::Date)
            messages::show(f.refusal, m_dateRefusalTitle);
        else
            messages::info(f.refusal);
    }
    // Leaving the field gives its refusal, not its check.
    if (m_pendingLeave == index)
        m_pendingLeave = -1;
    // The panel's own move: no field is left by it and no check runs.
    PromptOpen = true;
    f.edit->setFocus(Qt::OtherFocusReason);
    PromptOpen = false;
    f.edit->selectAll();
    // The next ReadEditedFields reads this field again.
    m_editMarker = index + 1;
    return true;
}

// Returns true only when no field holds a refusal; otherwise the first refused field is told and
// focused.
bool WorkPanel::acceptsUserEvent()
{
    ReadEditedFields();
    const int index = firstRefusedField();
    if (index >= 0)
        tellRefusal(index + 1);
    // The user event was this attempt's last step.
    m_refusalTold = false;
    return index < 0;
}

void WorkPanel::dropPendingChecks()
{
    m_pendingLeave = -1;
    // A cancel goes back to the values the refused texts did not replace.
    for (Field &f : m_fields)
        f.refusal.clear();
}

void WorkPanel::ReadEditedFields()
{
    // m_editMarker is the 1-based number of the field being edited; 0 means none, and a number
    // past the list is ignored.
    if (m_editMarker > 0 && m_editMarker <= m_fields.size())
        readBack(m_editMarker - 1, true);
}

void WorkPanel::startPanel()
{
    FirstRefreshDone = false;
    ExitRequested = false;
    // If the base tables cannot be opened, the panel asks to exit before onStart runs.
    if (!openBaseTables()) {
        requestExit();
        return;
    }
    resetWorking();
    onStart();
    if (ExitRequested)
        return;
    // The field that took the focus when the panel was shown is read back by the first refresh:
    // it must show what the start set, not the empty text it had before.
    display();
    StartRefresh = true;
    // The start refresh reads the edited field, runs onRefresh and loads the grids.
    RefreshCycle();
    if (!ExitRequested && displayAfterStart())
        display();
}

void WorkPanel::RefreshCycle()
{
    // A refresh asked from inside onRefresh returns here. The outer cycle cleared the flags before
    // onRefresh, so the new request waits for the next cycle.
    if (RefreshRunning)
        return;
    RefreshRunning = true;
    const bool wasWorking = Working;
    // While Working is set, focus-outs queue no leave checks. The previous value is restored
    // because a cycle can run inside a call that is already working.
    Working = true;
    ReadEditedFields();
    if (StartRefresh || RefreshRequested || FilterChanged) {
        StartRefresh = RefreshRequested = FilterChanged = false;
        // The first cycle skips resetWorking, because startPanel has just run it.
        if (FirstRefreshDone)
            resetWorking();
        else
            FirstRefreshDone = true;
        onRefresh();
        if (!ExitRequested) {
            reloadGrids();
            display();
        }
    }
    Working = wasWorking;
    RefreshRunning = false;
    QApplication::restoreOverrideCursor();
}

void WorkPanel::enterAction()
{
    // When onEnter returns false, the refresh cycle still reads the edited field and refreshes
    // only if a flag was raised.
    if (!onEnter())
        RefreshCycle();
    checkExit();
}

void WorkPanel::QVMoveMnu(int index)
{
    // Menu entries 4 to 7 map to refresh, select, delete and Enter; any other index does nothing.
    if (index == 4) {
        RefreshRequested = true;
        RefreshCycle();
    } else if (index == 5) {
        runRowEntry(RowEntry::Select);
    } else if (index == 6) {
        runRowEntry(RowEntry::DeleteRecord);
    } else if (index == 7) {
        enterAction();
    }
}

void WorkPanel::refresh(bool keepPosition)
{
    RefreshRequested = true;
    KeepPosition = keepPosition;
    RefreshCycle();
}

Panel::Action WorkPanel::refreshAction(const QString &toolTip)
{
    return { .handler = [this] { refresh(); },
        .picture = QStringLiteral(".\\Refrescar1.jpg"),
        .text = QStringLiteral("Actualizar"),
        .toolTip = toolTip };
}

void WorkPanel::callAndReturn(const std::function<void()> &call, AfterCall after)
{
    // The edited field and the grid row are read first, so the called panel sees the current
    // values.
    ReadEditedFields();
    ReadGridRow();
    callPanel(call);
    // Redisplay writes the grid row back and redisplays. Any other choice refreshes, keeping the
    // grid position only for RefreshKeepingPosition.
    if (after == AfterCall::Redisplay) {
        writeGridRow();
        display();
    } else {
        refresh(after == AfterCall::RefreshKeepingPosition);
    }
}

void WorkPanel::onLeave(int field, std::function<void()> check)
{
    // field is the 1-based number from bind.
    m_fields[field - 1].leaveCheck = std::move(check);
}

void WorkPanel::onLeave(QWidget *control, std::function<void()> check)
{
    for (Field &f : m_fields)
        if (f.control == control)
            f.leaveCheck = std::move(check);
}

void WorkPanel::moveFocus(QWidget *target)
{
    if (!target || !target->isVisible() || !target->isEnabled())
        return;
    // While a leave check runs, a move to any widget other than the checked field is dropped
    // unless the field was left by Tab or Backtab. A check can therefore only pull the focus back
    // to its own field.
    if (m_checking >= 0 && m_checking < m_fields.size() && target != m_fields[m_checking].control
        && m_checkingReason != Qt::TabFocusReason && m_checkingReason != Qt::BacktabFocusReason) {
        // A panel the check called may have taken the focus from the field clicked.
        QWidget *clicked = m_focusAfterLeave;
        if (clicked && clicked != QApplication::focusWidget() && isAncestorOf(clicked)
            && clicked->isVisible() && clicked->isEnabled())
            clicked->setFocus(Qt::OtherFocusReason);
        return;
    }
    target->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->selectAll();
}

bool WorkPanel::userMovedFocus(const QEvent *event) const
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    // Focus lost to window activation or a popup, or while a prompt is open, does not count as
    // leaving the field.
    return !PromptOpen && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool WorkPanel::runPendingChecks()
{
    const int index = m_pendingLeave;
    m_pendingLeave = -1;
    // Nothing pending, a closed panel or a requested exit all count as passing.
    if (index < 0 || index >= m_fields.size() || !isOpenPanel() || ExitRequested)
        return true;
    const bool wasRunning = EventRunning;
    EventRunning = true;
    // A refused field gets its refusal told and its leave check skipped.
    const bool refused = tellRefusal(index + 1);
    if (!refused && m_fields[index].leaveCheck) {
        // The outer check's state is saved and restored, because a check can open a panel whose
        // own leave checks run nested.
        const int outer = m_checking;
        const Qt::FocusReason outerReason = m_checkingReason;
        const QPointer<QWidget> outerFocus = m_focusAfterLeave;
        m_checking = index;
        m_checkingReason = m_pendingReason;
        m_focusAfterLeave = QApplication::focusWidget();
        m_fields[index].leaveCheck();
        m_checking = outer;
        m_checkingReason = outerReason;
        m_focusAfterLeave = outerFocus;
    }
    EventRunning = wasRunning;
    // Only the outermost event checks for exit.
    if (!wasRunning)
        checkExit();
    return !refused;
}

void WorkPanel::callProcedure(const std::function<void()> &call)
{
    call();
    MainForm *main = MainForm::instance();
    // If the procedure activated another panel while this one stays enabled, this panel's
    // sub-window is made active again.
    if (main && isEnabled() && main->activePanel() != this && subWindow()) {
        main->mdiArea()->setActiveSubWindow(subWindow());
        setFocus();
    }
}

void WorkPanel::addGrid(PanelGrid *grid)
{
    m_grids << grid;
    connect(grid, &PanelGrid::rowChanged, this, [this] {
        ReadGridRow();
        display();
    });
    connect(grid, &PanelGrid::rowsChanged, this, &WorkPanel::updateActions);
}

bool WorkPanel::listsRow() const
{
    // Only the first grid counts.
    return !m_grids.isEmpty() && m_grids.first()->rowCount() > 0;
}

void WorkPanel::ReadGridRow()
{
    ReadEditedFields();
    for (PanelGrid *g : std::as_const(m_grids))
        gridRowRead(g, g->currentValues());
}

void WorkPanel::reloadGrids()
{
    for (PanelGrid *g : std::as_const(m_grids))
        g->reload(KeepPosition);
    KeepPosition = false;
    ReadGridRow();
}

void WorkPanel::unloadPanel()
{
    for (PanelGrid *g : std::as_const(m_grids))
        g->drop();
}

bool WorkPanel::validateFields(int nextToValidate, int currentField)
{
    ReadEditedFields();
    // Clears the edit marker even when a validation is already in progress.
    m_editMarker = 0;
    if (g_validating)
        return false;
    g_validating = true;
    bool ok = true;
    // Checks fields nextToValidate up to currentField - 1 and stops at the first failure: (2, 5)
    // checks 2, 3 and 4.
    for (int f = nextToValidate; f < currentField && ok; ++f)
        ok = validField(f);
    g_validating = false;
    return ok;
}

void WorkPanel::passFocusOn(QWidget *locked)
{
    QWidget *window = locked->window();
    // Acts only when the locked widget holds the application's focus or its window's focus widget.
    if (locked != QApplication::focusWidget() && (!window || locked != window->focusWidget()))
        return;
    // Walks the focus chain to the next widget in this panel that takes Tab focus and is visible
    // and enabled. m_passingFocus keeps its focus-out from queuing a leave check.
    for (QWidget *w = locked->nextInFocusChain(); w && w != locked; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this)
            && w->isEnabled()) {
            m_passingFocus = true;
            w->setFocus(Qt::OtherFocusReason);
            m_passingFocus = false;
            return;
        }
    }
}

bool WorkPanel::numericKey(QKeyEvent *event) const
{
    const QString t = event->text();
    // Keys without text, such as arrows or function keys, pass.
    if (t.isEmpty())
        return true;
    const QChar c = t.at(0);
    if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('-'))
        return true;
    // Any other character passes only when it is a control key.
    return qv_stdfu_mod::IsControlKey(c.unicode());
}

void WorkPanel::rightClick(int index)
{
    Field &f = m_fields[index];
    // Text and list fields have no prompt.
    if (f.kind == Field::Kind::Text || f.kind == Field::Kind::List)
        return;
    PromptOpen = true;
    f.edit->setEnabled(false);
    if (f.kind == Field::Kind::Date) {
        const QString answer
            = qv_mcal_mod::PromptDate(f.edit->text(), QStringLiteral("dd/mm/yyyy"), f.edit);
        f.edit->setEnabled(true);
        int error = 0;
        const Date d
            = qv_stdfu_mod::TextToDate(answer, QStringLiteral("dd/mm/yyyy"), *f.date, error);
        // A date the prompt returns that cannot be read leaves the variable as it was.
        if (error == 0)
            *f.date = d;
    } else {
        Variant v(0.0);
        bool ok = false;
        const double start = f.edit->text().trimmed().isEmpty()
            ? 0.0
            : (QV_AXFUN::InsertsSeparators(f.picture)
                    ? QV_AXFUN::PictureTextToNumber(f.edit->text(), f.picture)
                    : f.edit->text().trimmed().toDouble(&ok));
        v = Variant(start);
        const Variant result = QVCALC_MOD::PromptCalculator(v, f.edit);
        f.edit->setEnabled(true);
        // Trailing zeros are trimmed: 12.5000000000 becomes "12.5" and 3.0000000000 becomes "3".
        QString t = QString::number(result.toDouble(), 'f', 10);
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        // The calculator's answer is read as if typed: what the field cannot take is refused.
        f.edit->setText(t);
        readBack(index, false);
    }
    show(index);
    f.edit->setFocus();
    PromptOpen = false;
    // The answer is a reading of its own: what the field cannot take is told now.
    m_refusalTold = false;
    tellRefusal(index + 1);
    m_refusalTold = false;
}

bool WorkPanel::eventFilter(QObject *watched, QEvent *event)
{
    int index = -1;
    // If two fields share a control, the last one found wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].control == watched)
            index = i;
    if (index < 0)
        return Panel::eventFilter(watched, event);
    Field &f = m_fields[index];
    switch (event->type()) {
    case QEvent::ReadOnlyChange:
        if (f.edit) {
            field_look::showReadOnlyState(*f.edit);
            // A field made read-only while it has the focus hands the focus to the next field.
            if (f.edit->isReadOnly())
                passFocusOn(f.edit);
        }
        break;
    case QEvent::FocusIn:
        if (!PromptOpen) {
            m_editMarker = index + 1;
            // Once the focus has settled: a field it only passed through keeps no selection.
            if (QLineEdit *edit = f.edit)
                QMetaObject::invokeMethod(
                    edit,
                    [edit] {
                        if (edit->hasFocus())
                            edit->selectAll();
                    },
                    Qt::QueuedConnection);
        }
        break;
    case QEvent::FocusOut: {
        // Only a focus move by the user reads the field back and may queue a check.
        if (!userMovedFocus(event))
            break;
        ReadEditedFields();
        m_editMarker = 0;
        // While a called panel is open (Working) the focus moves because the panel is disabled
        // and enabled again, and a field locked under the focus hands it on: in neither case did
        // the user leave a field.
        if ((f.leaveCheck || !f.refusal.isEmpty()) && !Working && !m_passingFocus && isOpenPanel()
            && !ExitRequested) {
            // The check is queued, so it runs after the focus has landed on the new widget, which
            // it records as m_focusAfterLeave.
            m_pendingLeave = index;
            m_pendingReason = static_cast<QFocusEvent *>(event)->reason();
            QMetaObject::invokeMethod(
                this,
                [this] {
                    runPendingChecks();
                    m_refusalTold = false;
                },
                Qt::QueuedConnection);
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            && !(ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            // Return is handled here, inside the field; the focus then moves on as with Tab unless
            // the panel exits or a field is refused.
            guarded([this] { enterAction(); });
            // A refused text keeps the focus for its correction.
            if (!ExitRequested && !hasRefusedField())
                QV_AXFUN::PressTab();
            return true;
        }
        // Number fields swallow keys that cannot belong to a number.
        if (f.edit && f.kind != Field::Kind::Text && f.kind != Field::Kind::Date && !numericKey(ke))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && f.edit) {
            // A read-only display (a counter, the version) is not the user's to change. The
            // check of the field the click left runs before the prompt, as before a user event,
            // and a text refused elsewhere holds it; on the refused field itself the prompt is a
            // way to correct it.
            if (!f.edit->isReadOnly() && runPendingChecks() && isOpenPanel() && !ExitRequested) {
                // Another field's refusal is told first; on this field, or with no refusal, the
                // prompt opens.
                const int refused = firstRefusedField();
                if (refused >= 0 && refused != index)
                    tellRefusal(refused + 1);
                else
                    rightClick(index);
            }
            return true;
        }
        break;
    case QEvent::ContextMenu:
        // Number and date fields get no context menu, since their right click opens a prompt
        // instead.
        if (f.kind != Field::Kind::Text && f.kind != Field::Kind::List)
            return true;
        break;
    default:
        break;
    }
    return Panel::eventFilter(watched, event);
}

void WorkPanel::keyPressEvent(QKeyEvent *event)
{
    // Keys are swallowed while another event is running.
    if (EventRunning) {
        event->accept();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt)
        return;
    // F5 refreshes only panels that have a grid.
    if (key == Qt::Key_F5 && hasGrid()) {
        EventRunning = true;
        RefreshRequested = true;
        RefreshCycle();
        EventRunning = false;
        return;
    }
    // Return outside any bound field runs the same Enter action.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        guarded([this] { enterAction(); });
        event->accept();
        return;
    }
    Panel::keyPressEvent(event);
}
