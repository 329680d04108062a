#include "runtime/dialogs/qvcalc_mod.h"

#include "runtime/dialogs/calc.h"
#include "runtime/dialogs/calc_engine.h"

#include <QApplication>

namespace QVCALC_MOD {

Variant PromptCalculator(Variant &value, QWidget *control)
{
    Q_UNUSED(control);
    value = Variant(value.kind() == Variant::Kind::Text ? CalcEngine::leadingNumber(value.toText())
                                                        : value.toDouble());
    ShowCalculator(value);
    return value;
}

void ShowCalculator(Variant &value)
{
    Calc calc(QApplication::activeWindow());
    calc.Prompt(value);
}

} // namespace QVCALC_MOD
