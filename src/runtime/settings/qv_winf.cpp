#include "runtime/settings/qv_winf.h"

namespace QV_WINF {

qint32 CharsetOfCodePage(int codePage)
{
    switch (codePage) {
    case 932:
        return 128; // Shift-JIS
    case 949:
        return 129; // Hangul
    case 1361:
        return 130; // Johab
    case 936:
        return 134; // GB 2312
    case 950:
        return 136; // Big5
    case 1253:
        return 161; // Greek
    case 1254:
        return 162; // Turkish
    case 1258:
        return 163; // Vietnamese
    case 1255:
        return 177; // Hebrew
    case 1256:
        return 178; // Arabic
    case 1257:
        return 186; // Baltic
    case 1251:
        return 204; // Cyrillic
    case 874:
        return 222; // Thai
    case 1250:
        return 238; // Central European
    default:
        return 0; // Western
    }
}

qint32 SystemCharset()
{
    return CharsetOfCodePage(1252);
}

void ApplySystemCharset(QWidget *form)
{
    // Qt picks glyphs by script from Unicode text; a font needs no character set here.
    Q_UNUSED(form);
}

} // namespace QV_WINF
