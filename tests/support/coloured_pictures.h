// The save and delete pictures drawn in one colour each, in a folder that stands for the image
// folder while the object lives, so that a test tells by its colour which one a button shows.
#pragma once

#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QAbstractButton>
#include <QImage>
#include <QTemporaryDir>

class ColouredPictures
{
public:
    ColouredPictures()
        : m_graphPath(qv_stdfu_mod::GraphPath())
    {
        for (const auto &[name, colour] :
            { std::pair { "Grabar.jpg", Qt::red }, std::pair { "Borrar2.bmp", Qt::blue } }) {
            QImage picture(16, 16, QImage::Format_RGB32);
            picture.fill(colour);
            m_ok = picture.save(m_folder.filePath(QString::fromLatin1(name))) && m_ok;
        }
        qv_stdfu_mod::SetGraphPath(m_folder.path() + QLatin1Char('/'));
    }
    ~ColouredPictures() { qv_stdfu_mod::SetGraphPath(m_graphPath); }
    ColouredPictures(const ColouredPictures &) = delete;
    ColouredPictures &operator=(const ColouredPictures &) = delete;

    bool ok() const { return m_ok; }

    // "save" or "delete" by the colour in the middle of the button's picture (the save picture
    // is a JPEG: nearly red), "" for any other.
    static QString shownOn(const QAbstractButton &button)
    {
        const QColor c = button.icon().pixmap(16, 16).toImage().pixelColor(8, 8);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
            return QStringLiteral("save");
        if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
            return QStringLiteral("delete");
        return QString();
    }

private:
    QString m_graphPath;
    QTemporaryDir m_folder;
    bool m_ok = true;
};
