// The one frame of the panels in which a deed and its operations are entered and viewed: each
// is a modal child of the main window opened with parameters that come back when it closes, its
// caption, size, menu and background taken from one table (its icon is the program's, as every
// panel's), its controls placed in twips, its deed shown in one header band, its fixed lists
// filled once, and the show, hide, lock and caption decisions of the headless rules applied by
// object name.
//
// How a panel uses it:
//
//   struct WBisParams { operations::DeedKey deed; qint32 chosen = 0; };
//   class WBIS : public DeedFramePanel<WBIS, WBisParams>
//   {
//   public:
//       WBIS() : DeedFramePanel(QStringLiteral("WBIS"))   // the look comes from the table
//       {
//           addDeedHeader(params.deed, { 120, 120, 7380, 420 }); // locked band, in twips
//           auto *nro = numberField("edtQVVNro", 6, &chosen, "#####0;-####0");
//           place(nro, 2000, 700, 900, 300);
//           auto *cancel = addButton("Btn_cancel", cancelAction());   // Esc presses it
//           place(cancel, ...);
//       }
//   };
//   WBIS::QVObjDsp(p);   // returns when the panel has closed, p holding the panel's params
//
// The panel's start routine is WorkPanel's onStart (after the parameters were copied in), its
// display is display() (every bound field through its picture), a rule's PanelLayout is shown
// with applyLayout(), and a call to another panel goes through callAndReturn(), which keeps this
// panel busy (it refuses to close) while the other one is open. Grid panels declare their
// columns with pixel widths through gridColumns() and open the grid's work table in
// openBaseTables() with openGrid().
#pragma once

#include "frame/panelgrid.h"
#include "frame/workpanel.h"
#include "operations/deed_key.h"
#include "operations/panel_layout.h"
#include "platform/db/schema_def.h"
#include "runtime/fields/qvdcjet.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>

#include <type_traits>

class DataGrid;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace deed_frame {

// What the frame's table says of one panel.
struct Look
{
    QString name;
    QString caption;
    int clientWidth = 0; // twips
    int clientHeight = 0; // twips
    Panel::Menu menu = Panel::Menu::Default;
    bool background = true; // ".\fondokolva.JPG" behind the controls
};

// The look of a panel of the table; a name outside it gets a plain default-menu panel.
Look lookOf(const QString &panelName);

// Twips to pixels at 96 dots per inch (15 twips a pixel).
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// One fixed item of a list: its key (a number or a text) and its caption.
struct ListItem
{
    Variant key;
    QString caption;
};
QList<ListItem> protocolItems(); // "A", "B"
QList<ListItem> provincialItems(); // "S", "N"
QList<ListItem> subjectItems(); // 1 "Alcanzado" .. 4 "Exento Ambos"
// 1 "Por Resol Nro", 2 by article of the code, captioned as the panel has it.
QList<ListItem> exemptionKindItems(const QString &articleCaption);
QList<ListItem> operationTypeItems(); // 1 "Gravada", 2 "No Gravada", 3 "Exenta"

// Locked: shown, never changed by the user (a text box read-only, a list or check box closed to
// mouse and keys).
void lockControl(QWidget *control, bool locked);

// A grid column as the panels declare it: pixel width, field length, picture and whether shown.
struct GridColumn
{
    QString caption;
    QString field;
    db::FieldType type = db::FieldType::Text;
    int width = 0; // pixels
    int length = 0; // characters or digits
    QString picture;
    bool shown = true;
};

} // namespace deed_frame

class DeedPanelBase : public WorkPanel
{
    Q_OBJECT
public:
    explicit DeedPanelBase(const QString &name, QWidget *parent = nullptr);
    ~DeedPanelBase() override;

    const deed_frame::Look &look() const { return m_look; }

    // Shows the rules' decisions: each control the layout names is shown or hidden, locked or
    // not, and a label given a caption says it (an empty caption: the designed one).
    void applyLayout(const operations::PanelLayout &layout);
    // A control that only shows: locked whatever a layout says, and passed over by Tab.
    void keepLocked(QWidget *control);
    // The text of a panel of the main window's status bar (1 to 3).
    static void setStatusText(int panel, const QString &text);

protected:
    // A control at a place in twips.
    static void place(QWidget *control, int left, int top, int width, int height);
    // A label named objectName at a place in twips, in a style sheet's declarations (width or
    // height 0: as its text needs).
    QLabel *addLabel(const QString &objectName, const QString &text, int left, int top,
        int width = 0, int height = 0, const QString &style = QString());
    // For a panel laid out in pixels: a caption at (x, y), as wide as its text or `width`, and a
    // box that only shows its value (read-only, passed over by Tab) at (x, y).
    QLabel *addCaption(const QString &text, int x, int y, int width = 0);
    static QLineEdit *showOnly(QLineEdit *box, int x, int y);
    // A coloured band (a QFrame named objectName) behind controls, in twips.
    QFrame *addBand(
        const QString &objectName, const QColor &colour, int left, int top, int width, int height);
    // A drop-down list named objectName with fixed items, bound to a variable holding the chosen
    // key (0 or empty for none).
    template <class T>
    QComboBox *listField(
        const QString &objectName, QVDCJET &list, const QList<deed_frame::ListItem> &items, T *var)
    {
        QComboBox *combo = newList(objectName, list, items);
        if constexpr (std::is_same_v<T, QString>)
            bindTextKeyList(combo, list, var);
        else
            bindKeyList(combo, list, var);
        return combo;
    }
    // The locked header band "Rect5" with the deed's protocol, number, year and bis.
    QFrame *addDeedHeader(operations::DeedKey &deed, const QRect &twips);
    QVDCJET &protocolList() { return m_protocols; }

    // Grids: the columns for a PanelGrid, and opening its work table with the pixel widths and
    // hidden columns applied (false when the work table could not be made).
    static QList<PanelGrid::Column> gridColumns(const QList<deed_frame::GridColumn> &columns);
    bool openGrid(PanelGrid *grid, const QList<deed_frame::GridColumn> &columns);

    // Before a user event: the edited field and the grid's current row read back.
    void readScreen();
    // After a rule that may end the panel: closes it when the rule says so, else shows the row
    // and the fields again.
    void closeOrRedisplay(bool closes);

    void unloadPanel() override;

private:
    QComboBox *newList(
        const QString &objectName, QVDCJET &list, const QList<deed_frame::ListItem> &items);

    deed_frame::Look m_look;
    QVDCJET m_protocols;
    QHash<QString, QString> m_designedCaptions;
    QSet<QWidget *> m_keptLocked;
};

// A panel of the frame opened with by-reference parameters P: Derived::QVObjDsp(p) opens it
// modally and returns when it has closed, p then holding the panel's params.
// Base is DeedPanelBase or a kind of panel built on it (the parcel lists).
template <class Derived, class P, class Base = DeedPanelBase>
class DeedFramePanel : public ParamPanel<Derived, P, Base>
{
public:
    explicit DeedFramePanel(const QString &name)
        : ParamPanel<Derived, P, Base>(name)
    { }
};
