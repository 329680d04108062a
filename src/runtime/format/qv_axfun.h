// Reads a picture-formatted text (a tax identifier shown as "##-########-0") back into its
// number: what remains here of the panels' auxiliary functions.
#pragma once

#include <QString>

namespace QV_AXFUN {

// Walks the picture over the text from its first character, keeping the digits the picture's
// digit positions take: [20-12345678-9] with "##-########-0" gives 20123456789.
double PictureTextToNumber(const QString &text, const QString &picture);

} // namespace QV_AXFUN
