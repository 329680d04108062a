#include "operations/code_gate.h"

#include "agents/agents_support.h"
#include "operations/deed_parcels.h"
#include "operations/operation_controls.h"
#include "operations/stamp_tax.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/qvdtfun_mod.h"

#include <algorithm>
#include <initializer_list>

namespace code_gate {

namespace ctl = operations::ctl;
using operations::PanelLayout;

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

// The valuation the parcels gave stands only for a code that asks for them. Parcels the entry
// holds stay with it: a real-estate code entered again takes them without listing them, and only
// a line that stands on them stores them.
void forgetParcelsValuation(OperationEntry &e, OperationHost &host)
{
    if (!e.valuationFromParcels)
        return;
    e.valuationFromParcels = false;
    e.PDetValFis = Currency();
    e.PDetBImp = Currency();
    e.layout.unlock(ctl::edtQVVPdetvalfis);
    host.setStatusText(QString());
}

// The deed has one set of parcels. When a stored line of the deed already stands on them, this
// line takes their total only when the clerk says so; asked once for each code entered.
OperationEntry::SharedParcels sharedParcels(OperationEntry &e)
{
    using Shared = OperationEntry::SharedParcels;
    if (e.sharedParcels != Shared::NotAsked && e.sharedParcelsCode == e.OperaNro)
        return e.sharedParcels;
    e.sharedParcelsCode = e.OperaNro;
    e.sharedParcels = Shared::None;
    deed_parcels::Stored parcels;
    if (!deed_parcels::read(e.deed, parcels) || parcels.standing.isEmpty()
        || parcels.parcels.isEmpty())
        return e.sharedParcels;
    e.PPadTotal = parcels.total();
    // The total is named by the field of this code's panel it goes into.
    const bool take = messages::askYesNo(sharedParcelsQuestion(
        parcels.ownerCode(), parcels.total(), stamp_tax::totalCaption(e.OperaNro, e.OperaTipo)));
    e.sharedParcels = take ? Shared::Taken : Shared::Typed;
    return e.sharedParcels;
}

// A real-estate code of a deed from 2017 takes the deed's parcels total as valuation and base:
// the parcels panel lists them until a total came back, and again whenever the values on the
// panel are the parcels' (passing back through the code shows the parcels and keeps their
// total). When a stored line already stands on them the clerk is asked first: taken, they are
// listed all the same, so that they can be seen and corrected; else the valuation is typed.
void parcelsStep(OperationEntry &e, OperationHost &host)
{
    using Shared = OperationEntry::SharedParcels;
    if (e.PCabFecha.year() < 2017 || e.OperaInmue <= 0) {
        e.sharedParcels = Shared::NotAsked;
        forgetParcelsValuation(e, host);
        return;
    }
    if (sharedParcels(e) == Shared::Typed) {
        forgetParcelsValuation(e, host);
        return;
    }
    if (e.parcelsTaken == 0 || e.valuationFromParcels) {
        host.takeParcels(e);
        if (e.PPadTotal > Currency())
            e.parcelsTaken = 1;
    }
    e.valuationFromParcels = true;
    deed_parcels::takeTotal(e, e.PPadTotal);
    e.layout.lock(ctl::edtQVVPdetbimp);
    e.layout.lock(ctl::edtQVVPdetvalfis);
    host.setStatusText(baseStatus(e));
}

// A code other than the one shown: what that one held no longer counts, and the values of the
// fields the new code hides go.
void clearForOtherCode(OperationEntry &e, bool otherCode)
{
    if (!otherCode)
        return;
    const stamp_tax::CodeFields f = stamp_tax::fieldsOf(e.OperaNro, e.OperaTipo, e.PCabFecha);
    e.PDetValFis = Currency();
    e.PDetBImp = Currency();
    if (!f.years && !f.quantity)
        e.PDetCantAno = 0;
    if (!f.moreThan)
        e.PDetMasDe = 0;
    if (!f.grantors)
        e.Xotorga = 0;
}

// No subject, no exemption.
void clearSubject(OperationEntry &e)
{
    e.PDetSujeto = 0;
    e.PDetTipExe = 0;
    e.PDetPorExe = Currency();
    e.PDetResNro = 0;
    e.PDetResAno = 0;
}

void typedCodeExit(OperationEntry &e, Outcome &out)
{
    // The typed operation's tax uses only what is typed for it: no value of an earlier code.
    e.OperaAlic = Currency();
    e.OperaMinimo = Currency();
    e.OperaImpFijo = Currency();
    e.OperaBaseImp = Currency();
    e.OperaInmue = 0;
    const bool otherCode = e.shownCode != stamp_tax::TypedCode;
    e.acceptedCode = stamp_tax::TypedCode;
    e.shownCode = stamp_tax::TypedCode;
    clearForOtherCode(e, otherCode);
    // The earlier code's texts are not the typed operation's: its own are asked for.
    if (otherCode) {
        e.OperaDescrip.clear();
        e.OperaCalculo.clear();
    }
    // No exemption applies to a typed operation: none is shown or stored (the subject stays).
    e.PDetPorExe = Currency();
    PanelLayout &l = e.layout;
    l.lock(ctl::edtQVVPdetporexe);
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
    // Fields of the nomenclator's codes that a typed operation does not use.
    show(l,
        { ctl::Tit_valfiscal, ctl::edtQVVPdetvalfis, ctl::Tit_cantanos, ctl::Tit_cantidad,
            ctl::edtQVVPdetcantano, ctl::Tit_masde, ctl::chkQVVPdetmasde, ctl::Tit_cantotor,
            ctl::edtQVVXotorga, ctl::edtQVVPdetalic },
        false);
    l.setCaption(ctl::Tit_baseimp, QStringLiteral("Base Imponible"));
    if (trimRight(e.Operadescrip2).isEmpty()) {
        messages::info(TypeDescription);
        out.focus = ctl::edtQVVOperadescrip2;
    } else {
        out.focus = ctl::edtQVVOperacalculo;
    }
}

// The fields and captions of an accepted code.
void acceptedCodeLayout(OperationEntry &e)
{
    PanelLayout &l = e.layout;
    const int code = e.OperaNro;
    l.show(ctl::Tit_fecha);
    l.show(ctl::edtQVVPdetfecinst);
    if (e.OperaTipo > 1) {
        clearSubject(e);
        showSubjectGroup(l, false);
        showBaseAndRate(l, false);
    } else {
        l.show(ctl::cmbQVVPdetsujeto);
        l.unlock(ctl::cmbQVVPdetsujeto);
        l.show(ctl::Tit_sujeto);
        // An exempt subject's percentage opens again after a typed operation locked it.
        if (e.PDetSujeto >= 2 && e.PDetSujeto <= 4)
            l.unlock(ctl::edtQVVPdetporexe);
        showBaseAndRate(l, true);
        l.show(ctl::Tit_impcalculado);
        l.show(ctl::edtQVVPdetimpcalc);
    }
    showBaseAndRate(l, true);
    l.show(ctl::Tit_impcalculado);
    l.setCaption(ctl::Tit_calculo, QStringLiteral("Cálculo"));

    if (stamp_tax::isValuationCode(code)) {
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
    l.setCaption(ctl::Tit_baseimp, stamp_tax::baseCaption(code));
    // The quantity caption stands only where its field does.
    l.hide(ctl::Tit_cantidad);
    if (stamp_tax::isFixedAmountCode(code)) {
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
        showSubjectGroup(l, false);
        showBaseAndRate(l, false);
        l.show(ctl::edtQVVPdetimpcalc);
    }
}

// Steps of the code exit for every code but 9999; false when the panel is to close.
bool otherCodeExit(OperationEntry &e, const Lookup &lookup, Outcome &out)
{
    PanelLayout &l = e.layout;
    const int code = e.OperaNro;
    l.setCaption(ctl::Tit_valfiscal, stamp_tax::valuationCaption(code));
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
    takeNomenclatorValues(e, values);
    const bool otherCode = e.shownCode != e.OperaNro;
    e.acceptedCode = e.OperaNro;
    e.shownCode = e.OperaNro;
    e.PDetAlic = e.OperaAlic * 100;
    clearForOtherCode(e, otherCode);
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

void takeNomenclatorValues(OperationEntry &e, const PTRAENOMENCLA_MOD::OperaValues &v)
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
        typedCodeExit(e, out);
    else if (!otherCodeExit(e, lookup, out))
        return out;
    // The nomenclator values of a code not accepted are an earlier code's: no parcels for them.
    if (e.acceptedCode == e.OperaNro && e.OperaNro > 0) {
        parcelsStep(e, host);
        out = stamp_tax::showTax(e, out, ctl::edtQVVOperanro);
    }
    return out;
}

QString sharedParcelsQuestion(qint16 storedCode, Currency total, const QString &caption)
{
    return QStringLiteral("Las Partidas Inmobiliarias de la Escritura ya están tomadas por la "
                          "Operación %1!. Toma su Importe Total %2 como %3?")
        .arg(storedCode)
        .arg(qv_stdfu_mod::FormatPicture(
                 Variant(total), QStringLiteral("#########0.00;-########0.00")),
            caption.isEmpty() ? QStringLiteral("Valuación Fiscal") : caption);
}

QString baseStatus(const OperationEntry &e)
{
    return e.valuationFromParcels
        ? QStringLiteral("BI:") + qv_stdfu_mod::NumToText(e.PDetValFis, 10, 2)
        : QString();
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
    if (e.shownCode == stamp_tax::TypedCode)
        l.lock(ctl::edtQVVPdetporexe);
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
