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

class QLineEdit;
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
        std::function<qint64()> readList;          // List: the key of the chosen item
        std::function<void(qint64)> showList;      // List: chooses the item of a key
        Kind kind = Kind::Text;
        QString picture;
        int width = 0;
        int decimals = 0;
        bool filter = false;
        QString *text = nullptr;
        qint64 *whole = nullptr;
        Currency *money = nullptr;
        Date *date = nullptr;
        bool readError = false; // the last read-back could not parse the text (a bad date)
    };

    // Binds a text box to a panel variable; the field's number is its order of binding.
    int bindText(QLineEdit *edit, QString *var, const QString &picture = QString(),
                 bool filter = false);
    int bindInteger(QLineEdit *edit, qint64 *var, int width, const QString &picture,
                    bool filter = false);
    int bindLong(QLineEdit *edit, qint64 *var, int width, const QString &picture,
                 bool filter = false);
    int bindCurrency(QLineEdit *edit, Currency *var, int width, int decimals,
                     const QString &picture, bool filter = false);
    int bindDate(QLineEdit *edit, Date *var, const QString &picture);
    // A list control whose items carry keys: read gives the chosen item's key, show chooses the
    // item of a key.
    int bindList(QWidget *control, qint64 *var, std::function<qint64()> read,
                 std::function<void(qint64)> show);
    const QList<Field> &fields() const { return m_fields; }

    // The refresh driver: reloads when the start, a request or a filter change asks for it.
    void RefreshCycle();
    // Reads the field being edited back into its variable; a changed filter asks for a reload.
    void ReadEditedFields();
    // Shows every bound variable in its field through its picture.
    void display();

    // The Enter action: a refresh unless the panel defines its own.
    void enterAction() override;
    void QVMoveMnu(int index) override;

    // Calls another panel from a user event; afterwards the panel refreshes or redisplays.
    void callAndReturn(const std::function<void()> &call, bool refreshAfter);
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
    virtual void resetWorking() { }                 // the standard working variable
    virtual void onStart() { }                      // the Start user event
    virtual void onRefresh() { }                    // the Refresh user event
    virtual void reloadGrids();                     // grid panels: reload the work tables
    virtual bool hasGrid() const { return !m_grids.isEmpty(); }
    // The current row of a grid was read (values in column order; empty without a row).
    virtual void gridRowRead(PanelGrid *grid, const QList<Variant> &values)
    {
        Q_UNUSED(grid);
        Q_UNUSED(values);
    }
    // The panel's grid-row variables go back into the current row.
    virtual void writeGridRow() { }
    void unloadPanel() override;
    virtual bool validField(int field) { Q_UNUSED(field); return true; }
    // True when the panel handles Enter itself (its own Enter event); default: a refresh.
    virtual bool onEnter() { return false; }
    // The main panel's start runs the cycle without the display that follows it.
    virtual bool displayAfterStart() const { return true; }

    void startPanel() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void readBack(int index, bool touchFlags);
    void show(int index);
    int editMarker() const { return m_editMarker; }
    void setEditMarker(int field) { m_editMarker = field; }

private:
    int bind(Field f);
    void rightClick(int index);
    bool numericKey(QKeyEvent *event) const;

    QList<Field> m_fields;
    QList<PanelGrid *> m_grids;
    int m_editMarker = 0;
    bool m_userEdited = false;
};
