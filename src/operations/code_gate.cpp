#include "operations/code_gate.h"

#include "agents/agents_support.h"
#include "operations/operation_controls.h"
#include "operations/stamp_tax.h"
#include "runtime/messages.h"
#include "runtime/qv_stdfu_mod.h"
#include "runtime/qvdtfun_mod.h"

#include <algorithm>
#include <initializer_list>

namespace code_gate {

namespace ctl = operations::ctl;
using operations::PanelLayout;
using operations::TaxRule;

namespace {

bool among(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool between(int code, int from, int to)
{
    return code >= from && code <= to;
}

void show(PanelLayout &l, std::initializer_list<QString> controls, bool visible)
{
    for (const QString &c : controls) {
        if (visible)
            l.show(c);
        else
            l.hide(c);
    }
}

void showSubjectGroup(PanelLayout &l, bool visible)
{
    show(l,
        { ctl::cmbQVVPdetsujeto, ctl::cmbQVVPdettipexe, ctl::Tit_sujeto, ctl::Cuadro1,
            ctl::Tit_exento, ctl::Tit_resol, ctl::Tit_barra, ctl::Tit_porc, ctl::edtQVVPdetresano,
            ctl::edtQVVPdetresnro, ctl::edtQVVPdetporexe },
        visible);
}

void showBaseAndRate(PanelLayout &l, bool visible)
{
    show(l, { ctl::Tit_baseimp, ctl::edtQVVPdetbimp, ctl::Tit_alic, ctl::edtQVVPdetalic }, visible);
}

void showTypedGroup(PanelLayout &l, bool visible)
{
    show(l,
        { ctl::edtQVVOperadescrip2, ctl::edtQVVPdetalic2, ctl::Tit_tipocalc, ctl::cmbQVVOperatipo2,
            ctl::Tit_impfijo, ctl::edtQVVOperaimpfijo2 },
        visible);
}

bool isValuationCode(int c)
{
    return between(c, 1, 9) || among(c, { 12, 13, 15, 16, 93 }) || between(c, 103, 106)
        || between(c, 110, 116);
}

bool isFixedAmountCode(int c)
{
    return among(
        c, { 20, 22, 23, 24, 41, 42, 62, 105, 109, 117, 118, 125, 128, 140, 145, 146, 149, 151 });
}

bool isGreaterValueCode(int c)
{
    return among(c, { 12, 17, 18, 19, 25, 26, 27, 28, 43, 46, 48, 111 });
}

// The message when the code is not valid on the deed date, else empty.
QString invalidOnDeedDate(int code, const Date &deed)
{
    static const Date from2015 = *Date::fromYmd(2015, 1, 1);
    static const Date from2016 = *Date::fromYmd(2016, 1, 1);
    if (deed < from2016 && code >= 141)
        return QStringLiteral("Código vigente a partir de 01/01/2016!");
    if (deed >= from2015 && code == 122)
        return QStringLiteral("Código de Baja desde año 2015!");
    if (deed >= from2016 && code == 42)
        return QStringLiteral("Código de Baja desde año 2016!");
    if (deed >= from2016 && code == 96)
        return QStringLiteral("Código de Baja desde año 2016! Debe utilizar código 152 y/o 153");
    return {};
}

void takeValues(OperationEntry &e, const PTRAENOMENCLA_MOD::OperaValues &v)
{
    const auto inForce = PTRAENOMENCLA_MOD::valuesInForce(v, e.PCabFecha);
    e.OperaAlic = inForce.alic;
    e.OperaImpFijo = inForce.fijo;
    e.OperaMinimo = inForce.minimo;
    e.OperaBaseImp = v.OperaBaseImp;
    e.OperaCalculo = v.OperaCalculo;
    e.OperaDescrip = v.OperaDescrip;
    e.OperaTipo = v.OperaTipo;
    e.OperaInmue = v.OperaInmue;
}

void parcelsStep(OperationEntry &e, OperationHost &host)
{
    if (e.PCabFecha.year() < 2017 || e.OperaInmue <= 0 || e.parcelsTaken != 0)
        return;
    host.takeParcels(e);
    if (e.PPadTotal > Currency())
        e.parcelsTaken = 1;
    e.PDetBImp = e.PPadTotal;
    e.PDetValFis = e.PPadTotal;
    e.layout.lock(ctl::edtQVVPdetbimp);
    e.layout.lock(ctl::edtQVVPdetvalfis);
    host.setStatusText(QStringLiteral("BI:") + qv_stdfu_mod::NumToText(e.PDetBImp, 10, 2));
}

Outcome typedCodeExit(OperationEntry &e)
{
    Outcome out;
    // The typed operation's tax uses only what is typed for it.
    e.OperaAlic = Currency();
    e.OperaMinimo = Currency();
    e.OperaImpFijo = Currency();
    e.acceptedCode = stamp_tax::TypedCode;
    PanelLayout &l = e.layout;
    l.show(ctl::edtQVVOperadescrip2);
    l.unlock(ctl::edtQVVOperadescrip2);
    l.unlock(ctl::edtQVVOperacalculo);
    l.show(ctl::edtQVVPdetbimp);
    l.unlock(ctl::edtQVVPdetbimp);
    show(l,
        { ctl::Tit_baseimp, ctl::Tit_fecha, ctl::edtQVVPdetfecinst, ctl::edtQVVPdetalic2,
            ctl::Tit_alic, ctl::Tit_impcalculado, ctl::edtQVVPdetimpcalc, ctl::Tit_tipocalc,
            ctl::cmbQVVOperatipo2, ctl::Tit_impfijo, ctl::edtQVVOperaimpfijo2 },
        true);
    if (trimRight(e.Operadescrip2).isEmpty()) {
        messages::info(TypeDescription);
        out.focus = ctl::edtQVVOperadescrip2;
    } else {
        out.focus = ctl::edtQVVOperacalculo;
    }
    return out;
}

// The fields and captions of an accepted code.
void acceptedCodeLayout(OperationEntry &e)
{
    PanelLayout &l = e.layout;
    const int code = e.OperaNro;
    l.show(ctl::Tit_fecha);
    l.show(ctl::edtQVVPdetfecinst);
    if (e.OperaTipo > 1) {
        e.PDetSujeto = 0;
        showSubjectGroup(l, false);
        showBaseAndRate(l, false);
    } else {
        e.PDetValFis = Currency();
        e.PDetBImp = Currency();
        e.PDetImpCalc = Currency();
        e.PDetImpSel = Currency();
        e.lastRule = TaxRule::None;
        l.show(ctl::cmbQVVPdetsujeto);
        l.unlock(ctl::cmbQVVPdetsujeto);
        l.show(ctl::Tit_sujeto);
        showBaseAndRate(l, true);
        l.show(ctl::Tit_impcalculado);
        l.show(ctl::edtQVVPdetimpcalc);
    }
    if (e.OperaImpFijo > Currency()) {
        l.lock(ctl::edtQVVPdetbimp);
        e.PDetBImp = Currency();
        stamp_tax::fixedAmountRule(e);
        e.lastRule = TaxRule::FixedAmount;
    }
    showBaseAndRate(l, true);
    l.show(ctl::Tit_impcalculado);
    l.setCaption(ctl::Tit_calculo, QStringLiteral("Cálculo"));

    if (isValuationCode(code)) {
        l.show(ctl::Tit_valfiscal);
        l.show(ctl::edtQVVPdetvalfis);
        l.hide(ctl::edtQVVPdetbimp);
        l.lock(ctl::edtQVVPdetbimp);
        l.hide(ctl::Tit_baseimp);
    } else {
        l.hide(ctl::Tit_valfiscal);
        l.hide(ctl::edtQVVPdetvalfis);
        l.show(ctl::edtQVVPdetbimp);
        l.unlock(ctl::edtQVVPdetbimp);
    }
    show(l, { ctl::Tit_cantanos, ctl::edtQVVPdetcantano }, code == 7 || code == 9);
    if (code == 8) {
        l.hide(ctl::Tit_valfiscal);
        l.hide(ctl::edtQVVPdetvalfis);
        l.show(ctl::edtQVVPdetbimp);
        l.unlock(ctl::edtQVVPdetbimp);
        l.show(ctl::Tit_baseimp);
    }
    show(l, { ctl::Tit_masde, ctl::chkQVVPdetmasde }, code == 9);
    l.setCaption(ctl::Tit_baseimp,
        isGreaterValueCode(code) ? QStringLiteral("Valor Mayor")
                                 : QStringLiteral("Base Imponible"));
    // The quantity caption stands only where its field does.
    l.hide(ctl::Tit_cantidad);
    if (isFixedAmountCode(code)) {
        l.hide(ctl::Tit_valfiscal);
        l.hide(ctl::edtQVVPdetvalfis);
        showBaseAndRate(l, false);
        l.setCaption(ctl::Tit_impcalculado, QStringLiteral("Importe Fijo"));
        if (e.PCabFecha >= *Date::fromYmd(2015, 1, 1) && (code == 42 || code == 140))
            show(l, { ctl::Tit_cantidad, ctl::edtQVVPdetcantano }, true);
    } else {
        l.setCaption(ctl::Tit_impcalculado, QStringLiteral("Imp Calculado"));
    }
    if (asksGrantors(code)) {
        show(l, { ctl::Tit_cantotor, ctl::edtQVVXotorga }, true);
        show(l,
            { ctl::Tit_valfiscal, ctl::edtQVVPdetvalfis, ctl::Tit_cantanos, ctl::edtQVVPdetcantano,
                ctl::Tit_masde, ctl::chkQVVPdetmasde },
            false);
        showBaseAndRate(l, false);
    } else {
        show(l, { ctl::Tit_cantotor, ctl::edtQVVXotorga }, false);
    }
    if (e.OperaTipo > 1) {
        e.PDetSujeto = 0;
        showSubjectGroup(l, false);
        showBaseAndRate(l, false);
        l.show(ctl::edtQVVPdetimpcalc);
        e.PDetImpCalc = Currency();
        e.PDetImpSel = Currency();
        e.lastRule = TaxRule::None;
    }
}

// Steps of the code exit for every code but 9999; false when the panel is to close.
bool otherCodeExit(OperationEntry &e, const Lookup &lookup, Outcome &out)
{
    PanelLayout &l = e.layout;
    const int code = e.OperaNro;
    l.setCaption(ctl::Tit_valfiscal,
        code == 111 ? QStringLiteral("Base Imponible") : QStringLiteral("Valuación Fiscal"));
    showTypedGroup(l, false);
    l.unlock(ctl::edtQVVOperacalculo);
    e.acceptedCode = 0;
    if (isRefusedCode(code)) {
        e.errorState = operations::UnknownCode;
        messages::info(RefusedCode);
        return true;
    }
    if (code <= 0)
        return true;
    PTRAENOMENCLA_MOD::OperaValues values;
    const bool found
        = lookup ? lookup(e.OperaNro, values) : PTRAENOMENCLA_MOD::Execute(e.OperaNro, values);
    if (!found) {
        messages::info(UnknownCode);
        e.errorState = operations::UnknownCode;
        return true;
    }
    const QString invalid = invalidOnDeedDate(code, e.PCabFecha);
    if (!invalid.isEmpty()) {
        messages::info(invalid);
        e.errorState = operations::UnknownCode;
        out.close = true;
        return false;
    }
    takeValues(e, values);
    e.acceptedCode = e.OperaNro;
    e.PDetAlic = e.OperaAlic * 100;
    acceptedCodeLayout(e);
    out.refresh = true;
    out.focus = ctl::cmbQVVPdetprovin;
    return true;
}

} // namespace

bool isRefusedCode(int code)
{
    return among(code,
               { 10, 11, 14, 21, 32, 34, 35, 44, 45, 47, 49, 51, 63, 64, 68, 70, 74, 75, 77, 79, 94,
                   108, 119 })
        || between(code, 37, 40) || between(code, 54, 61) || between(code, 81, 89);
}

bool asksGrantors(int code)
{
    return code == 20 || code == 22;
}

void start(OperationEntry &e, const Date &today)
{
    OperationEntry fresh;
    fresh.deed = e.deed;
    fresh.PCabFecha = qvdtfun_mod::DateOnly(e.PCabFecha);
    fresh.today = today;
    e = fresh;
    PanelLayout &l = e.layout;
    show(l,
        { ctl::Tit_cantidad, ctl::Tit_cantanos, ctl::edtQVVPdetcantano, ctl::chkQVVPdetmasde,
            ctl::Tit_masde, ctl::Tit_cantotor, ctl::edtQVVXotorga },
        false);
    showSubjectGroup(l, false);
    show(l,
        { ctl::Tit_fecha, ctl::edtQVVPdetfecinst, ctl::Tit_valfiscal, ctl::edtQVVPdetvalfis,
            ctl::Tit_baseimp, ctl::edtQVVPdetbimp, ctl::Tit_alic, ctl::edtQVVPdetalic,
            ctl::Tit_impcalculado, ctl::edtQVVPdetimpcalc },
        false);
    showTypedGroup(l, false);
    l.lock(ctl::edtQVVOperacalculo);
}

Outcome codeExit(OperationEntry &e, OperationHost &host, const Lookup &lookup)
{
    Outcome out;
    if (e.OperaNro == stamp_tax::TypedCode)
        out = typedCodeExit(e);
    else if (!otherCodeExit(e, lookup, out))
        return out;
    parcelsStep(e, host);
    return out;
}

Outcome subjectClick(OperationEntry &e)
{
    if (e.PDetSujeto < 1 || e.PDetSujeto > 4)
        return {};
    const bool exempt = e.PDetSujeto != 1;
    PanelLayout &l = e.layout;
    for (const QString &c : { ctl::cmbQVVPdettipexe, ctl::edtQVVPdetresano, ctl::edtQVVPdetresnro,
             ctl::edtQVVPdetporexe }) {
        if (exempt)
            l.unlock(c);
        else
            l.lock(c);
    }
    show(l,
        { ctl::cmbQVVPdettipexe, ctl::edtQVVPdetresano, ctl::edtQVVPdetresnro,
            ctl::edtQVVPdetporexe, ctl::Cuadro1, ctl::Tit_exento, ctl::Tit_resol, ctl::Tit_barra,
            ctl::Tit_porc },
        exempt);
    return {};
}

Outcome exemptionKindClick(OperationEntry &e)
{
    Outcome out;
    if (e.PDetTipExe == 1) {
        out.focus = ctl::edtQVVPdetresnro;
    } else {
        e.PDetResAno = 0;
        e.PDetResNro = 0;
        out.focus = ctl::edtQVVPdetporexe;
    }
    return out;
}

Outcome resolutionYearExit(OperationEntry &e)
{
    Outcome out;
    if (e.PDetResAno > 0)
        out.focus = ctl::edtQVVPdetporexe;
    return out;
}

Outcome typedDescriptionExit(OperationEntry &e)
{
    Outcome out;
    if (!trimRight(e.Operadescrip2).isEmpty())
        out.focus = ctl::cmbQVVPdetprovin;
    return out;
}

} // namespace code_gate
