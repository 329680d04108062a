/*
 * Loads a named image through the image-path lookup and paints it either stretched over the whole
 * widget or scaled to fit and centred; mouse events pass through the widget to what lies beneath.
 */
#include "frame/picture_box.h"

#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QPainter>

PictureBox::PictureBox(const QString &objectName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool PictureBox::setPictureFile(const QString &name)
{
    const QString path = qv_stdfu_mod::ResolveImagePath(name);
    // An empty resolved path leaves a null pixmap, so nothing is painted and the call returns
    // false.
    m_pixmap = path.isEmpty() ? QPixmap() : QPixmap(path);
    update();
    return !m_pixmap.isNull();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_keepAspect) {
        p.drawPixmap(rect(), m_pixmap);
        return;
    }
    const QSize size = m_pixmap.size().scaled(this->size(), Qt::KeepAspectRatio);
    // Example: a 200×100 image in a 100×100 box scales to 100×50 and is placed at (0, 25).
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.drawPixmap(target, m_pixmap);
}
