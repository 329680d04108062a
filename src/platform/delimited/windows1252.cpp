/*
 * Each call builds its own platform converter for Windows-1252, so calls share no state; when the
 * platform lacks the code page, decode and encode return empty results.
 */
#include "platform/delimited/windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace windows1252 {

bool available()
{
    return QStringDecoder("windows-1252").isValid() && QStringEncoder("windows-1252").isValid();
}

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString();
    return decoder.decode(bytes);
}

QByteArray encode(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid())
        return QByteArray();
    return encoder.encode(text);
}

} // namespace windows1252
