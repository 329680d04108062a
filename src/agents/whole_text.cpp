#include "agents/whole_text.h"

#include "platform/fonts/text_width.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>

namespace whole_text {

void fitLetters(QLineEdit &edit, int letters)
{
    const QFontMetrics fm = edit.fontMetrics();
    // An entry field keeps two pixels beside its text and one for the cursor after it.
    const QMargins text = edit.textMargins();
    const QMargins contents = edit.contentsMargins();
    const int inner = fonts::widestCapitals(fm, letters) + 1 + 2 * 2 + text.left() + text.right()
        + contents.left() + contents.right();
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame()
        ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
        : 0;
    option.state |= QStyle::State_Sunken;
    edit.setFixedWidth(
        edit.style()
            ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, fm.height()), &edit)
            .width());
}

void fitLetters(QComboBox &list, int letters)
{
    const QFontMetrics fm = list.fontMetrics();
    // The entry is drawn a pixel in from either side of the list's text field.
    const int text = fonts::widestCapitals(fm, letters) + 2;
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    option.frame = list.hasFrame();
    QStyle *style = list.style();
    int width
        = style->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, fm.height()), &list)
              .width();
    // A style may give the arrow more than it added for it: the text field decides.
    option.rect = QRect(0, 0, width, std::max(list.height(), list.sizeHint().height()));
    const QRect field
        = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
    width += std::max(0, text - field.width());
    list.setFixedWidth(width);
}

} // namespace whole_text
