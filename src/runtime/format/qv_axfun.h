// Reads a picture-formatted text (a tax identifier shown as "##-########-0") back into its
// number, and gives the text a panel shows for it.
#pragma once

#include <QString>

class Variant;

namespace QV_AXFUN {

// The picture sets separators between the digits ("##-########-0"): a text shown through it is
// read back through it.
bool InsertsSeparators(const QString &picture);
// What a field or a grid column shows for a number by its picture: as the picture formats it,
// except that a picture setting separators between the digits shows nothing for 0, where it
// would print its separators around a lone 0 ("--0" for a tax identifier not given).
QString ShownNumber(const Variant &value, const QString &picture);

// Walks the picture over the text from its first character, keeping the digits the picture's
// digit positions take: [20-12345678-9] with "##-########-0" gives 20123456789.
double PictureTextToNumber(const QString &text, const QString &picture);

} // namespace QV_AXFUN
