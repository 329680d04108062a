/*
 * Adds buttons to a QToolBar it does not own, names each QAction after its action id, and finds a
 * button again by scanning the bar's actions for that name. Icons are cached by bitmap name. A
 * build runs startBuild, which calls setTBar (clears the bar) and setItemCount (adds three 3-pixel
 * grip widgets), and then AddBtn once per button in display order. A pressed button emits
 * actionTriggered with its id.
 */
#include "frame/qvtoolbar.h"

#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

QVToolBar::QVToolBar(QObject *parent)
    : QObject(parent)
{ }

bool QVToolBar::startBuild(QString &currentName, const QString &name, QToolBar *bar, int itemCount)
{
    if (currentName == name)
        return false;
    if (!currentName.trimmed().isEmpty())
        ClearToolBar();
    currentName = name;
    setTBar(bar);
    // The grips go in before the buttons, so they sit at the bar's start.
    setItemCount(itemCount);
    return true;
}

void QVToolBar::setTBar(QToolBar *bar)
{
    m_bar = bar;
    ClearToolBar();
}

void QVToolBar::setItemCount(int n)
{
    m_itemCount = n;
    if (!m_bar)
        return;
    for (int i = 0; i < 3; ++i) {
        auto *grip = new QWidget(m_bar);
        grip->setFixedWidth(3);
        QAction *a = m_bar->addWidget(grip);
        a->setObjectName(QStringLiteral("qvgrip%1").arg(i));
    }
}

// The number is ignored; the order of the calls decides the position.
void QVToolBar::AddBtn(int, const QString &id, const QString &tip, const QString &bitmap,
    bool isSep, bool bitmapsLoaded)
{
    if (!m_bar)
        return;
    if (isSep) {
        m_bar->addSeparator()->setObjectName(id);
        return;
    }
    // With bitmapsLoaded set, nothing is loaded and only an icon already cached can be used.
    if (!bitmapsLoaded && !m_images.contains(bitmap)) {
        const QString path = qv_stdfu_mod::ResolveImagePath(bitmap);
        const QIcon icon(path);
        // A picture is kept only if its path resolves and it yields a 16×16 pixmap.
        if (!path.isEmpty() && !icon.pixmap(16, 16).isNull())
            m_images.insert(bitmap, icon);
    }
    // No picture means no button, so Enabled and SetToolTip for that id do nothing.
    if (!m_images.contains(bitmap))
        return;
    QAction *a = m_bar->addAction(m_images.value(bitmap), QString());
    a->setObjectName(id);
    a->setToolTip(tip);
    const QString actionId = id;
    connect(a, &QAction::triggered, this, [this, actionId] { emit actionTriggered(actionId); });
}

QAction *QVToolBar::button(const QString &id) const
{
    if (!m_bar)
        return nullptr;
    // Grips (qvgrip0 to qvgrip2) and separators carry names too, so they also show up in
    // buttonIds.
    for (QAction *a : m_bar->actions())
        if (a->objectName() == id)
            return a;
    return nullptr;
}

QStringList QVToolBar::buttonIds() const
{
    QStringList ids;
    if (m_bar)
        for (QAction *a : m_bar->actions())
            ids << a->objectName();
    return ids;
}

void QVToolBar::Enabled(const QString &id, bool state)
{
    if (QAction *a = button(id))
        a->setEnabled(state);
}

void QVToolBar::SetToolTip(const QString &id, const QString &tip)
{
    if (QAction *a = button(id))
        a->setToolTip(tip);
}

void QVToolBar::ClearToolBar()
{
    if (m_bar)
        m_bar->clear();
}

void QVToolBar::ChangeToolbar()
{
    // Qt's toolbars are flat already.
}
