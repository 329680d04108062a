// A picture of a panel (background, title, logos): the image file is looked up in the image
// folder and drawn stretched over the box; a file that is missing or unreadable draws nothing.
#pragma once

#include <QPixmap>
#include <QWidget>

class PictureBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool hasPicture READ hasPicture)
public:
    PictureBox(const QString &objectName, QWidget *parent);

    // Loads the named image; false (and an empty box) when it is not found or cannot be read.
    bool setPictureFile(const QString &name);
    bool hasPicture() const { return !m_pixmap.isNull(); }
    // Keeps the image's proportions inside the box instead of stretching it.
    void setKeepAspect(bool keep) { m_keepAspect = keep; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
    bool m_keepAspect = false;
};
