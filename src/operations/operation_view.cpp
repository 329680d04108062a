/*
 * Works out, from a stored line's code and the nomenclator's operation type, which of the
 * operation view's fields are shown, which are locked and which captions they carry, as a
 * PanelLayout the panel then applies. layoutFor starts with every group hidden and then runs its
 * rules in a fixed order. Each rule writes over what earlier ones set for the same control, so a
 * control ends up as the last rule touching it decided. The helpers and control groups below only
 * shorten those rules.
 */
#include "operations/operation_view.h"

#include "operations/operation_controls.h"

#include <initializer_list>

namespace operation_view {

namespace ctl = operations::ctl;
using operations::PanelLayout;

namespace {

void setShown(PanelLayout &l, std::initializer_list<QString> controls, bool visible)
{
    for (const QString &c : controls) {
        if (visible)
            l.show(c);
        else
            l.hide(c);
    }
}

bool among(int code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

// Groups of controls that the rules show or hide together.
const std::initializer_list<QString> BaseAndRate
    = { ctl::Tit_baseimp, ctl::edtQVVPdetbimp, ctl::Tit_alic, ctl::edtQVVPdetalic };
const std::initializer_list<QString> SubjectAndExemption = { ctl::cmbQVVPdetsujeto, ctl::Tit_sujeto,
    ctl::Cuadro1, ctl::Tit_exento, ctl::cmbQVVPdettipexe, ctl::Tit_resol, ctl::Tit_barra,
    ctl::Tit_porc, ctl::edtQVVPdetresnro, ctl::edtQVVPdetresano, ctl::edtQVVPdetporexe };
const std::initializer_list<QString> Valuation = { ctl::Tit_valfiscal, ctl::edtQVVPdetvalfis };
const std::initializer_list<QString> Years = { ctl::Tit_cantanos, ctl::edtQVVPdetcantano };
const std::initializer_list<QString> MoreThan = { ctl::Tit_masde, ctl::chkQVVPdetmasde };
const std::initializer_list<QString> Grantors = { ctl::Tit_cantotor, ctl::edtQVVXotorga };

} // namespace

PanelLayout layoutFor(int code, int type)
{
    // Hiding every group first puts each of its controls in the layout's map, so the panel hides
    // them even when no later rule mentions them. A control left out of the map counts as shown.
    PanelLayout l;
    setShown(l, Years, false);
    setShown(l, MoreThan, false);
    setShown(l, Grantors, false);
    setShown(l, SubjectAndExemption, false);
    setShown(l, { ctl::Tit_fecha, ctl::edtQVVPdetfecinst }, false);
    setShown(l, Valuation, false);
    setShown(l, BaseAndRate, false);
    setShown(l, { ctl::Tit_impcalculado, ctl::edtQVVPdetimpcalc }, false);
    l.lock(ctl::cmbQVVPdetsujeto);
    l.lock(ctl::edtQVVPdetbimp);
    l.lock(ctl::edtQVVOperacalculo);
    // A line not stored ends here, with all those controls hidden and the three locked.
    if (code <= 0)
        return l;

    if (code == 9999) {
        setShown(l,
            { ctl::edtQVVPdetbimp, ctl::Tit_baseimp, ctl::Tit_fecha, ctl::edtQVVPdetfecinst,
                ctl::edtQVVPdetalic, ctl::Tit_alic, ctl::Tit_impcalculado, ctl::edtQVVPdetimpcalc,
                ctl::Tit_tipocalc, ctl::cmbQVVOperatipo2, ctl::Tit_impfijo,
                ctl::edtQVVOperaimpfijo2 },
            true);
    }
    setShown(l, { ctl::Tit_fecha, ctl::edtQVVPdetfecinst }, true);
    if (type < 2) {
        setShown(l, { ctl::cmbQVVPdetsujeto, ctl::Tit_sujeto }, true);
        l.unlock(ctl::cmbQVVPdetsujeto);
        setShown(l, BaseAndRate, true);
        setShown(l, { ctl::Tit_impcalculado, ctl::edtQVVPdetimpcalc }, true);
    } else {
        setShown(l, SubjectAndExemption, false);
        setShown(l, BaseAndRate, false);
    }
    if (among(code, { 82, 84, 86 }))
        setShown(l, Grantors, false);

    // Codes 82 to 88 hide the base and rate and caption the frame Detalle. Any other code shows
    // them and captions it Cálculo.
    const bool detailed = code < 82 || code > 88;
    setShown(l,
        { ctl::Tit_baseimp, ctl::edtQVVPdetbimp, ctl::Tit_alic, ctl::edtQVVPdetalic,
            ctl::Tit_impcalculado },
        detailed);
    l.setCaption(
        ctl::Tit_calculo, detailed ? QStringLiteral("Cálculo") : QStringLiteral("Detalle"));

    // For code 9 with type 0, the view shows the date, the subject (unlocked), the base and rate,
    // the valuation, the years and the more-than box. The base is locked, the captions read Base
    // Imponible and Imp Calculado, and the grantors stay hidden.
    const bool valued = (code >= 1 && code <= 13) || code == 15 || code == 16;
    setShown(l, Valuation, valued);
    l.show(ctl::edtQVVPdetbimp);
    if (valued)
        l.lock(ctl::edtQVVPdetbimp);
    else
        l.unlock(ctl::edtQVVPdetbimp);

    setShown(l, Years, code == 7 || code == 9);
    setShown(l, MoreThan, code == 9);
    if (among(code, { 8, 10, 11, 12, 13, 15, 16 }))
        setShown(l, Valuation, false);

    const bool larger = among(code, { 12, 17, 18, 19, 25, 26, 27, 28, 40, 43, 46, 47, 48, 55 });
    l.setCaption(ctl::Tit_baseimp,
        larger ? QStringLiteral("Valor Mayor") : QStringLiteral("Base Imponible"));

    // Fixed-amount codes hide the valuation, base and rate again even when earlier rules showed
    // them, and caption the result Importe Fijo.
    const bool fixed = among(code, { 14, 20, 21, 22, 23, 24, 41, 42, 74, 75, 76, 140 });
    if (fixed) {
        setShown(l, Valuation, false);
        setShown(l, BaseAndRate, false);
    }
    l.setCaption(ctl::Tit_impcalculado,
        fixed ? QStringLiteral("Importe Fijo") : QStringLiteral("Imp Calculado"));

    if (among(code, { 20, 21, 22 })) {
        setShown(l, Grantors, true);
        setShown(l, Valuation, false);
        setShown(l, Years, false);
        setShown(l, MoreThan, false);
        setShown(l, BaseAndRate, false);
    } else {
        setShown(l, Grantors, false);
    }
    // A type above 1 has the last word: subject, exemption, base and rate are hidden whatever the
    // code, and the result field is shown.
    if (type > 1) {
        setShown(l, SubjectAndExemption, false);
        setShown(l, BaseAndRate, false);
        l.show(ctl::edtQVVPdetimpcalc);
    }
    return l;
}

} // namespace operation_view
