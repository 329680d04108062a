/*
 * Builds the shared frame of the deed panels. A table of looks fixes each panel's caption, size in
 * twips, menu and background, and fixed key and caption lists feed its drop-downs. DeedPanelBase
 * places controls in twips, locks them, lays out the deed header band, applies rule layouts by
 * object name and sets up grids. The constructor reads the look once, so a panel's title and size
 * come from the table or from a plain default for unknown names. applyLayout keeps each label's
 * designed caption the first time it meets it, and controls given to keepLocked never take a
 * layout's lock decision.
 */
#include "operations/deed_panel_frame.h"

#include "frame/form_parts.h"
#include "frame/mainform.h"
#include "platform/grid/datagrid.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace deed_frame {

namespace {

// Searched by name in lookOf. Sizes are client twips that the constructor turns to pixels, e.g.
// 11295 twips gives (11295 + 7) / 15 = 753 pixels.
const Look Looks[] = {
    { QStringLiteral("WNUEVAOPERA"), QStringLiteral("Nueva Operación"), 11295, 6825,
        Panel::Menu::None, true },
    // Taller than designed: the tax asked about stands over the question.
    { QStringLiteral("WPERCIBE"), QStringLiteral("Percibe el Impuesto?"), 5205, 5280,
        Panel::Menu::Default, true },
    // As wide as operation entry: both show the one operation form.
    { QStringLiteral("WVISUALIZAOPERA"), QStringLiteral("Visualiza Operación"), 11295, 6825,
        Panel::Menu::Default, true },
    { QStringLiteral("WPARTIDAINMOBILIARIA"), QStringLiteral("Partida Inmobiliaria"), 10620, 6390,
        Panel::Menu::Default, false },
    { QStringLiteral("WPARTIDAINMOBI2"), QStringLiteral("Visualiza Partida Inmobiliaria"), 10620,
        6165, Panel::Menu::Default, false },
    // Wider than designed: the kind list's hint and the VIR caption need the room.
    { QStringLiteral("WCARGAPADRON"), QStringLiteral("Carga Padron"), 7200, 5400,
        Panel::Menu::Default, true },
    // Wider than designed: the operations grid shows every amount and enough of the description.
    { QStringLiteral("WNUEVAPERCEPCION"), QStringLiteral("Nueva Percepción"), 13395, 6840,
        Panel::Menu::None, true },
    { QStringLiteral("WMODFICAPERCEPCION"), QStringLiteral("Modifica Percepción"), 13365, 6840,
        Panel::Menu::None, true },
    { QStringLiteral("WBIS"), QStringLiteral("Escritura Bis"), 7620, 3270, Panel::Menu::Default,
        true },
};

} // namespace

Look lookOf(const QString &panelName)
{
    // A linear scan in which the first exact name wins; an unknown name yields a Look with only
    // its name set, so the caption is empty, the size is 0 by 0 and the menu is Default.
    for (const Look &l : Looks)
        if (l.name == panelName)
            return l;
    Look plain;
    plain.name = panelName;
    return plain;
}

QList<ListItem> protocolItems()
{
    // The keys are the texts themselves, so a list bound to a QString variable stores "A" or "B".
    return { { Variant(QStringLiteral("A")), QStringLiteral("A") },
        { Variant(QStringLiteral("B")), QStringLiteral("B") } };
}

QList<ListItem> provincialItems()
{
    return { { Variant(QStringLiteral("S")), QStringLiteral("S") },
        { Variant(QStringLiteral("N")), QStringLiteral("N") } };
}

QList<ListItem> subjectItems()
{
    // Keys start at 1, so a bound variable holding 0 matches no item.
    return { { Variant::integer(1), QStringLiteral("Alcanzado") },
        { Variant::integer(2), QStringLiteral("Exento Comprador") },
        { Variant::integer(3), QStringLiteral("Exento Vendedor") },
        { Variant::integer(4), QStringLiteral("Exento Ambos") } };
}

QList<ListItem> exemptionKindItems(const QString &articleCaption)
{
    // Only the second caption varies by panel; its key stays 2 either way.
    return { { Variant::integer(1), QStringLiteral("Por Resol Nro") },
        { Variant::integer(2), articleCaption } };
}

QList<ListItem> operationTypeItems()
{
    return { { Variant::integer(1), QStringLiteral("Gravada") },
        { Variant::integer(2), QStringLiteral("No Gravada") },
        { Variant::integer(3), QStringLiteral("Exenta") } };
}

void lockControl(QWidget *control, bool locked)
{
    // A locked line edit keeps its focus and selection; only its text is frozen.
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setReadOnly(locked);
        return;
    }
    // A list or check box keeps its look; it only stops taking the user's changes.
    control->setAttribute(Qt::WA_TransparentForMouseEvents, locked);
    // Unlocking sets StrongFocus whatever policy the control had before, so a caller that wants
    // another policy must set it after this call.
    control->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
}

} // namespace deed_frame

using namespace deed_frame;

// The base class needs the menu before m_look exists, so lookOf is called once for it and once
// more for m_look.
DeedPanelBase::DeedPanelBase(const QString &name, QWidget *parent)
    : WorkPanel(name, lookOf(name).menu, true, parent)
    , m_look(lookOf(name))
{
    setWindowTitle(m_look.caption);
    // e.g. WBIS, at 7620 by 3270 twips, is fixed at 508 by 218 pixels.
    setFixedSize(px(m_look.clientWidth), px(m_look.clientHeight));
    if (m_look.background)
        setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

DeedPanelBase::~DeedPanelBase() = default;

void DeedPanelBase::place(QWidget *control, int left, int top, int width, int height)
{
    // The place decides the size, whatever width the field was made with.
    const QRect r = twipsRect(left, top, width, height);
    // A fixed size keeps later layout or longer text from resizing the control; each value is
    // rounded to pixels on its own.
    control->setFixedSize(r.size());
    control->move(r.topLeft());
}

QLabel *DeedPanelBase::addLabel(const QString &objectName, const QString &text, int left, int top,
    int width, int height, const QString &style)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(objectName);
    if (!style.isEmpty())
        l->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    // Measured with its style: a bold caption needs more room.
    if (width <= 0)
        width = (l->sizeHint().width() + 2) * 15;
    // A size hint in pixels is turned back into twips at 15 a pixel, and the width gets 2 pixels
    // of slack: a 60-pixel hint gives (60 + 2) * 15 = 930 twips, placed as 62 pixels.
    if (height <= 0)
        height = l->sizeHint().height() * 15;
    place(l, left, top, width, height);
    return l;
}

QLabel *DeedPanelBase::addCaption(const QString &text, int x, int y, int width)
{
    auto *l = new QLabel(text, this);
    // Works in pixels, unlike addLabel: adjustSize fits the label to its text, and a positive
    // width replaces only the width.
    l->adjustSize();
    // Level with the text of a box at the same y.
    l->move(x, y + 3);
    if (width > 0)
        l->resize(width, l->height());
    return l;
}

QLineEdit *DeedPanelBase::showOnly(QLineEdit *box, int x, int y)
{
    // Only the position is set here; the box keeps whatever size it had.
    form_parts::showOnly(box);
    box->move(x, y);
    return box;
}

QFrame *DeedPanelBase::addBand(
    const QString &objectName, const QColor &colour, int left, int top, int width, int height)
{
    auto *band = new QFrame(this);
    band->setObjectName(objectName);
    // The selector names this frame by its object name, so the colour does not reach any widget
    // placed inside it.
    band->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; }").arg(objectName, colour.name()));
    place(band, left, top, width, height);
    // Behind the controls, in front of the background picture.
    band->lower();
    // A direct child named bmp2 is lowered after the band so the band stays above it; lowering the
    // band alone would put it beneath the picture.
    if (auto *background = findChild<QWidget *>(QStringLiteral("bmp2"), Qt::FindDirectChildrenOnly))
        background->lower();
    return band;
}

QComboBox *DeedPanelBase::newList(
    const QString &objectName, QVDCJET &list, const QList<ListItem> &items)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(objectName);
    // The list is tied to this combo before it is cleared and filled, and the items are added in
    // the order given, each key with its caption.
    list.SourceControl(combo);
    list.Clear();
    for (const ListItem &item : items)
        list.AddItem(item.key, item.caption);
    list.SetIdx(Variant());
    return combo;
}

QFrame *DeedPanelBase::addDeedHeader(operations::DeedKey &deed, const QRect &twips)
{
    QFrame *band = addBand(QStringLiteral("Rect5"), QColor(192, 192, 192), twips.x(), twips.y(),
        twips.width(), twips.height());
    // Controls are 300 twips tall and centred in the band, e.g. a band 420 high at y 120 gives top
    // = 120 + (420 - 300) / 2 = 180.
    const int top = twips.y() + (twips.height() - 300) / 2;
    int x = twips.x() + 120;
    const QString bold = QStringLiteral("color: #000080; font-weight: bold;");
    QLabel *protocolLabel
        = addLabel(QStringLiteral("lbl6"), QStringLiteral("Protocolo"), x, top, 0, 300, bold);
    // A label's pixel width is turned back into twips to step x past it, with a 60-twip gap, e.g.
    // a 70-pixel label moves x by 1110.
    x += protocolLabel->width() * 15 + 60;
    QComboBox *protocol = listField(
        QStringLiteral("cmbQVVPcabespro"), m_protocols, protocolItems(), &deed.PCabEsPro);
    // The list sits one pixel (15 twips) higher than the boxes and 30 twips taller than them.
    place(protocol, x, top - 15, 780, 330);
    x += 780 + 300;
    QLabel *numberLabel
        = addLabel(QStringLiteral("lbl7"), QStringLiteral("Nro Escritura"), x, top, 0, 300, bold);
    x += numberLabel->width() * 15 + 60;
    QLineEdit *number = numberField(
        QStringLiteral("edtQVVPcabesnro"), 6, &deed.PCabEsNro, QStringLiteral("#####0;-####0"));
    place(number, x, top, 1000, 300);
    x += 1000 + 60;
    addLabel(QStringLiteral("lbl11"), QStringLiteral("-"), x, top, 120, 300);
    x += 180;
    QLineEdit *year = numberField(
        QStringLiteral("edtQVVPcabesano"), 4, &deed.PCabEsAno, QStringLiteral("###0;-##0"));
    place(year, x, top, 720, 300);
    x += 720 + 300;
    QLabel *bisLabel
        = addLabel(QStringLiteral("lbl8"), QStringLiteral("Escritura Bis"), x, top, 0, 300, bold);
    x += bisLabel->width() * 15 + 60;
    QLineEdit *bis = numberField(
        QStringLiteral("edtQVVPcabesbis"), 3, &deed.PCabEsBis, QStringLiteral("##0;-#0"));
    place(bis, x, top, 600, 300);
    // lockControl leaves a locked line edit focusable, so focus is taken from all four here. They
    // are not added to m_keptLocked, so a layout that names them can still unlock them.
    for (QWidget *w : { static_cast<QWidget *>(protocol), static_cast<QWidget *>(number),
             static_cast<QWidget *>(year), static_cast<QWidget *>(bis) }) {
        lockControl(w, true);
        w->setFocusPolicy(Qt::NoFocus);
    }
    return band;
}

void DeedPanelBase::applyLayout(const operations::PanelLayout &layout)
{
    // Controls are looked up by object name among all descendants; a name with no widget is
    // skipped.
    for (auto it = layout.controls().cbegin(); it != layout.controls().cend(); ++it) {
        auto *control = findChild<QWidget *>(it.key());
        if (!control)
            continue;
        control->setVisible(it->visible);
        if (auto *label = qobject_cast<QLabel *>(control)) {
            // The first caption seen counts as the designed one, so an empty caption in any later
            // layout brings it back; a label widened for a longer caption stays that wide.
            if (!m_designedCaptions.contains(it.key()))
                m_designedCaptions.insert(it.key(), label->text());
            label->setText(
                it->caption.isEmpty() ? m_designedCaptions.value(it.key()) : it->caption);
            // A longer caption than the designed one still shows whole.
            if (label->sizeHint().width() > label->width())
                label->setFixedWidth(label->sizeHint().width());
        } else if (!m_keptLocked.contains(control)) {
            // Labels take no lock; any other control takes the layout's lock unless keepLocked has
            // claimed it.
            lockControl(control, it->locked);
        }
    }
}

void DeedPanelBase::keepLocked(QWidget *control)
{
    lockControl(control, true);
    control->setFocusPolicy(Qt::NoFocus);
    // Recorded so that applyLayout leaves it locked.
    m_keptLocked.insert(control);
}

void DeedPanelBase::setStatusText(int panel, const QString &text)
{
    // Does nothing when there is no main window instance.
    if (MainForm *main = MainForm::instance())
        main->setStatusText(panel, text);
}

QList<PanelGrid::Column> DeedPanelBase::gridColumns(const QList<GridColumn> &columns)
{
    QList<PanelGrid::Column> out;
    for (const GridColumn &c : columns) {
        db::FieldDef f;
        f.name = c.field;
        f.type = c.type;
        // Only text fields carry a width, their length in characters; every other type gets 0.
        f.width = c.type == db::FieldType::Text ? c.length : 0;
        // The pixel width is divided by 7 with a floor of 1: 100 pixels gives 14, and 5 gives 1.
        out.append({ c.caption, f, qMax(1, c.width / 7), c.length, c.picture, true });
    }
    return out;
}

bool DeedPanelBase::openGrid(PanelGrid *grid, const QList<GridColumn> &columns)
{
    // On failure the grid is not added, so the panel goes on without it.
    if (!grid->create())
        return false;
    addGrid(grid);
    DataGrid *g = grid->grid();
    // Columns are set by position, so the list must be in the grid's column order; the widths here
    // are the declared pixels as they stand.
    for (int i = 0; i < columns.size(); ++i) {
        g->setColumnWidth(i, columns[i].width);
        g->setColumnHidden(i, !columns[i].shown);
        if (columns[i].type == db::FieldType::Date)
            g->setColumnAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
    }
    return true;
}

void DeedPanelBase::readScreen()
{
    ReadEditedFields();
    ReadGridRow();
}

void DeedPanelBase::closeOrRedisplay(bool closes)
{
    if (closes) {
        requestExit();
        return;
    }
    // A panel that stays open writes its grid row back before every field is shown again; a
    // closing panel skips both.
    writeGridRow();
    display();
}

void DeedPanelBase::unloadPanel()
{
    m_protocols.Clear();
    WorkPanel::unloadPanel();
}
