// WorkPanel: what a work panel does between opening and closing, so a concrete panel declares
// only its fields, grids and actions: the start routine, the refresh cycle, field read-back and
// display by picture, the keys (Enter moves on, F5 refreshes), the right-click calculator and
// calendar, calls to other panels and field validation.
#pragma once

#include "frame/panel.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"
#include "platform/values/variant.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <type_traits>

class QLineEdit;
class QVDCJET;
class PanelGrid;

class WorkPanel : public Panel
{
    Q_OBJECT
public:
    WorkPanel(const QString &name, Menu menu, bool modal, QWidget *parent = nullptr);
    ~WorkPanel() override;

    // Refresh flags.
    bool RefreshRunning = false;
    bool StartRefresh = false;
    bool RefreshRequested = false;
    bool FilterChanged = false;
    bool FirstRefreshDone = false;
    bool KeepPosition = false;

    struct Field
    {
        enum class Kind { Text, Integer, Long, Currency, Date, List };
        QPointer<QLineEdit> edit;
        QPointer<QWidget> control; // the edit, or a list control
        std::function<qint64()> readList; // List: the key of the chosen item
        std::function<void(qint64)> showList; // List: chooses the item of a key
        Kind kind = Kind::Text;
        QString picture;
        int width = 0;
        int decimals = 0;
        bool filter = false;
        QString *text = nullptr;
        // Integer, Long and List: the variable, whatever its integer type.
        std::function<qint64()> whole;
        std::function<void(qint64)> setWhole;
        Currency *money = nullptr;
        Date *date = nullptr;
        std::function<void()> leaveCheck;
        // Number fields: negatives refused, and the field's name in their refusals.
        bool refuseNegative = false;
        std::function<QString()> caption;
        // Why the last read-back could not take the field's text (a date that does not exist, a
        // number the field cannot hold); empty when it was taken. The text stays as typed, for
        // correction, until it is read again or the program gives the variable another value
        // than the refused reading left in it (a date that is none leaves no date, a number the
        // value it had).
        QString refusal;
        Variant refusedValue;
    };

    // Binds a text box to a panel variable (or a member of the row the panel edits); the
    // field's number is its order of binding.
    int bindText(
        QLineEdit *edit, QString *var, const QString &picture = QString(), bool filter = false);
    template <class T>
    int bindInteger(QLineEdit *edit, T *var, int width, const QString &picture, bool filter = false)
    {
        return bindWhole(Field::Kind::Integer, edit, var, width, picture, filter);
    }
    template <class T>
    int bindLong(QLineEdit *edit, T *var, int width, const QString &picture, bool filter = false)
    {
        return bindWhole(Field::Kind::Long, edit, var, width, picture, filter);
    }
    int bindCurrency(QLineEdit *edit, Currency *var, int width, int decimals,
        const QString &picture, bool filter = false);
    int bindDate(QLineEdit *edit, Date *var, const QString &picture);
    // A list control whose items carry keys: read gives the chosen item's key, show chooses the
    // item of a key.
    template <class T>
    int bindList(
        QWidget *control, T *var, std::function<qint64()> read, std::function<void(qint64)> show)
    {
        Field f = wholeField(Field::Kind::List, var);
        f.control = control;
        f.readList = std::move(read);
        f.showList = std::move(show);
        return bind(f);
    }
    // A text box named objectName, as wide as so many characters, bound to a variable: the panel
    // declares each field once, where it creates it (tab order is the order of creation).
    QLineEdit *textField(
        const QString &objectName, int chars, QString *var, const QString &picture = QString());
    // Integer (16-bit) or Long (32-bit) by the variable's type, right-aligned.
    template <class T>
    QLineEdit *numberField(const QString &objectName, int chars, T *var, const QString &picture)
    {
        QLineEdit *edit = newField(objectName, chars, Qt::AlignRight);
        bindWhole(sizeof(T) >= sizeof(qint32) ? Field::Kind::Long : Field::Kind::Integer, edit, var,
            chars, picture, false);
        return edit;
    }
    QLineEdit *moneyField(const QString &objectName, int chars, Currency *var, int width,
        int decimals, const QString &picture);
    QLineEdit *dateField(const QString &objectName, Date *var, const QString &picture);

    // A list control driven by keys (QVDCJET): the variable holds the chosen item's key, 0 for
    // none.
    template <class T> int bindKeyList(QWidget *control, QVDCJET &list, T *var)
    {
        return bindList(
            control, var, [&list] { return keyOf(list); },
            [&list](qint64 key) { showKey(list, key); });
    }
    // A list whose keys are texts ("A", "B"): the variable holds the chosen item's key, empty for
    // none; a key without item shows the list empty.
    int bindTextKeyList(QWidget *control, QVDCJET &list, QString *var);

    // The check of a field when the user has really left it (not a message box or a called
    // panel taking the focus). It runs once the focus has settled, under the event guard; a user
    // event that comes first runs it before itself, and a cancel drops it.
    void onLeave(int field, std::function<void()> check);
    void onLeave(QWidget *control, std::function<void()> check);
    // Gives a field the focus as a rule decided (a leave check's "next field", a handler's). In
    // the check of a field left by a click or a shortcut the clerk chose where to go: only a
    // move back to the field left (a refused value) stands, and the focus stays where the click
    // put it. Tab, Backtab and Enter (which tabs on) leave the next field to the check.
    void moveFocus(QWidget *target);

    // A field whose text it cannot take (a date that is none, a number it cannot hold) refuses
    // it: the text stays as typed, the refusal is told when the field is left or a user event is
    // asked for, the focus goes back to the field, and no user event but a cancel runs until the
    // text is corrected. A date is refused with "Fecha inválida" under this title; a number
    // with what it cannot be, naming the field.
    void setDateRefusalTitle(const QString &title) { m_dateRefusalTitle = title; }
    const QList<Field> &fields() const { return m_fields; }
    // A number field that takes no negative value, and the name its refusals give it (a
    // function, for a field whose caption changes).
    void refuseNegative(QWidget *control);
    void setFieldCaption(QWidget *control, std::function<QString()> caption);
    bool hasRefusedField() const { return firstRefusedField() >= 0; }
    // True when the field (its number) holds a refused text: the refusal is told, unless this
    // attempt of the user told it already, and the field has the focus again.
    bool tellRefusal(int field);
    // The field narrows a list: a changed value asks for a reload.
    void markFilter(int field) { m_fields[field - 1].filter = true; }

    // The refresh driver: reloads when the start, a request or a filter change asks for it.
    void RefreshCycle();
    // Reads the field being edited back into its variable; a changed filter asks for a reload.
    void ReadEditedFields();
    // Shows every bound variable in its field through its picture.
    void display();

    // The Enter action: a refresh unless the panel defines its own.
    void enterAction() override;
    void QVMoveMnu(int index) override;

    // The refresh step: reloads the panel now (the grids go back to their first row unless the
    // position is kept).
    void refresh(bool keepPosition = false);
    // The standard refresh button's action.
    Action refreshAction(const QString &toolTip);

    // What the panel does once a called panel has closed.
    enum class AfterCall { Redisplay, Refresh, RefreshKeepingPosition };
    // Calls another panel from a user event; afterwards the panel refreshes or redisplays.
    void callAndReturn(const std::function<void()> &call, AfterCall after);
    // Calls a procedure or report; afterwards the panel takes the focus back.
    void callProcedure(const std::function<void()> &call);

    // Grids: each one is reloaded by the refresh cycle and dropped when the panel closes.
    void addGrid(PanelGrid *grid);
    const QList<PanelGrid *> &grids() const { return m_grids; }
    // Copies the current grid rows into the panel's grid-row variables.
    void ReadGridRow();

    // Validates the fields from next to before current (the panel's own checks).
    bool validateFields(int nextToValidate, int currentField);

    // The user typed into a field or chose in a list (filters aside) since the panel opened.
    bool hasUnsavedChanges() override { return m_userEdited; }

protected:
    // What the concrete panel fills in.
    virtual bool openBaseTables() { return true; } // the base cursors; false ends the start
    virtual void resetWorking() { } // the standard working variable
    virtual void onStart() { } // the Start user event
    virtual void onRefresh() { } // the Refresh user event
    virtual void reloadGrids(); // grid panels: reload the work tables
    virtual bool hasGrid() const { return !m_grids.isEmpty(); }
    // The panel's list is its first grid.
    bool listsRow() const override;
    // The current row of a grid was read (values in column order; empty without a row).
    virtual void gridRowRead(PanelGrid *grid, const QList<Variant> &values)
    {
        Q_UNUSED(grid);
        Q_UNUSED(values);
    }
    // The panel's grid-row variables go back into the current row.
    virtual void writeGridRow() { }
    void unloadPanel() override;
    virtual bool validField(int field)
    {
        Q_UNUSED(field);
        return true;
    }
    // True when the panel handles Enter itself (its own Enter event); default: a refresh.
    virtual bool onEnter() { return false; }
    // The main panel's start runs the cycle without the display that follows it.
    virtual bool displayAfterStart() const { return true; }

    void startPanel() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool runPendingChecks() override;
    void dropPendingChecks() override;
    bool acceptsUserEvent() override;
    // Whether a focus change is the user's: a message box, a popup or a prompt taking the focus
    // and giving it back is not.
    bool userMovedFocus(const QEvent *event) const;

    void readBack(int index, bool touchFlags);
    void show(int index);
    int editMarker() const { return m_editMarker; }
    void setEditMarker(int field) { m_editMarker = field; }

private:
    static qint64 keyOf(const QVDCJET &list);
    static void showKey(QVDCJET &list, qint64 key);
    QLineEdit *newField(const QString &objectName, int chars, Qt::Alignment alignment);
    template <class T> static Field wholeField(Field::Kind kind, T *var)
    {
        static_assert(std::is_integral_v<T>);
        Field f;
        f.kind = kind;
        f.whole = [var] { return qint64(*var); };
        f.setWhole = [var](qint64 v) { *var = T(v); };
        return f;
    }
    template <class T>
    int bindWhole(
        Field::Kind kind, QLineEdit *edit, T *var, int width, const QString &picture, bool filter)
    {
        Field f = wholeField(kind, var);
        f.edit = edit;
        f.width = width;
        f.picture = picture;
        f.filter = filter;
        return bind(f);
    }
    int bind(Field f);
    void rightClick(int index);
    bool numericKey(QKeyEvent *event) const;
    // Number fields: the text read against the field, or why it is refused.
    bool readNumber(int index, bool &changed);
    void refuse(Field &f, const QString &why);
    Variant variableOf(const Field &f) const;
    // The field holds a refused text and can still be corrected (it is not locked).
    bool holdsRefusal(int index) const;
    int firstRefusedField() const;
    // A field locked while it has the focus hands it to the next field that takes it.
    void passFocusOn(QWidget *locked);

    QList<Field> m_fields;
    QList<PanelGrid *> m_grids;
    int m_editMarker = 0;
    bool m_userEdited = false;
    int m_pendingLeave = -1;
    // How the field of the pending check was left; while its check runs, the field and where
    // the focus went.
    Qt::FocusReason m_pendingReason = Qt::OtherFocusReason;
    int m_checking = -1;
    Qt::FocusReason m_checkingReason = Qt::OtherFocusReason;
    QPointer<QWidget> m_focusAfterLeave;
    QString m_dateRefusalTitle;
    // A refusal was told in this attempt (the field left, then the button pressed): once is
    // enough.
    bool m_refusalTold = false;
    bool m_passingFocus = false;
};
