#include "frame/panelgrid.h"
#include "operations/operation_controls.h"
#include "operations/parcel_line.h"
#include "operations/pgrabadatospadron_mod.h"
#include "operations/pgrabadetalle_mod.h"
#include "operations/wcargapadron.h"
#include "operations/wnuevaopera.h"
#include "operations/wpartidainmobi2.h"
#include "operations/wpartidainmobiliaria.h"
#include "operations/wpercibe.h"
#include "operations/wvisualizaopera.h"
#include "operations_fixture.h"
#include "reference/wconsultanomenclador.h"
#include "support/frame_fixture.h"
#include "support/test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace operations_test;
namespace ctl = operations::ctl;

namespace {

const operations::DeedKey Deed { QStringLiteral("AG01"), 2017, 0, 310, QStringLiteral("A"), 1 };

template <class T> T *panel()
{
    return Panel::openedInstance<T>();
}

template <class T, class W = QLineEdit> W *control(const QString &name)
{
    return panel<T>()->template findChild<W *>(name);
}

// Types into a field as the user does and moves on to the next one; the field's exit runs once
// the focus has settled.
template <class T> void type(const QString &name, const QString &text, const QString &next)
{
    QLineEdit *e = control<T>(name);
    e->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClicks(e, text);
    control<T, QWidget>(next)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Enters a list and leaves it for the next field.
template <class T> void pass(const QString &name, const QString &next)
{
    control<T, QWidget>(name)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    control<T, QWidget>(next)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

template <class T> void press(const QString &button)
{
    control<T, QPushButton>(button)->click();
    QApplication::processEvents();
}

int perdetaRows(db::Database &db)
{
    db::TableCursor c(db, "PERDETA", "IPERDETA", true);
    EXPECT_TRUE(c.open());
    int n = 0;
    for (; !c.eof(); c.moveNext())
        ++n;
    return n;
}

void storeParcel(const operations::DeedKey &deed, const char *importe)
{
    qint16 set = 0, line = 0;
    PGRABADATOSPADRON_MOD::ParcelLine l;
    l.PPadImporte = C(importe);
    l.PPadTInmue = QStringLiteral("U");
    ASSERT_TRUE(PGRABADATOSPADRON_MOD::Execute(deed, set, l, line));
}

class OperationPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.main().activateWindow();
        QApplication::processEvents();
    }
    QStringList shown()
    {
        QStringList t = frame.messages().texts();
        frame.messages().clear();
        return t;
    }
    // Opens operation entry for the deed on the date and runs the steps inside it.
    void withEntry(Date deedDate, std::function<void()> steps)
    {
        FrameFixture::whileOpen<WNUEVAOPERA>([this, steps](WNUEVAOPERA &) {
            frame.messages().clear();
            steps();
        });
        operations::DeedKey d = Deed;
        d.PCabEsAno = qint16(deedDate.year());
        QString agent = d.MaeAgente, protocol = d.PCabEsPro, inmue;
        Date date = deedDate;
        WNUEVAOPERA::QVObjDsp(
            agent, d.PCabEsAno, d.PCabEsBis, d.PCabEsNro, protocol, d.PCabEsSec, date, inmue);
        EXPECT_EQ(agent, Deed.MaeAgente);
        EXPECT_EQ(date, deedDate);
    }

    TestDatabase tdb;
    FrameFixture frame;
};

} // namespace

TEST_F(OperationPanelsTest, AValuedOperationIsWorkedOutAskedAboutAndStoredWithItsRate)
{
    Opera o { 1 };
    o.alic2016 = "0.0100";
    addOpera(tdb.db(), o);
    withEntry(D(2016, 5, 10), [&] {
        using P = WNUEVAOPERA;
        type<P>(ctl::edtQVVOperanro, "1", ctl::edtQVVOperacalculo);
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_TRUE(control<P>(ctl::edtQVVPdetvalfis)->isVisible());
        EXPECT_FALSE(control<P>(ctl::edtQVVPdetbimp)->isVisible());
        EXPECT_EQ(control<P>(ctl::edtQVVPdetalic)->text(), "1.000");
        EXPECT_TRUE(control<P>(ctl::edtQVVPdetalic)->isReadOnly());
        EXPECT_FALSE(control<P>(ctl::edtQVVPdetvalfis)->isReadOnly());
        pass<P>(ctl::cmbQVVPdetprovin, ctl::edtQVVPdetfecinst);
        type<P>(ctl::edtQVVPdetfecinst, "09/05/2016", ctl::edtQVVPdetvalfis);
        type<P>(ctl::edtQVVPdetvalfis, "500", ctl::cmbQVVPdetsujeto);
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(control<P>(ctl::edtQVVPdetimpsel)->text(), "4.50");

        FrameFixture::whenOpen<WPERCIBE>([](WPERCIBE &) { press<WPERCIBE>("Grabo"); });
        press<P>("Grabo");
        EXPECT_EQ(panel<P>(), nullptr);
    });
    ASSERT_EQ(perdetaRows(tdb.db()), 1);
    db::TableCursor c(tdb.db(), "PERDETA", "IPERDETA", true);
    ASSERT_TRUE(c.open());
    EXPECT_EQ(c.text("PDetPercibe"), "S");
    EXPECT_EQ(c.currency("PDetAlic"), C("1"));
    EXPECT_EQ(c.currency("PDetImpSel"), C("4.5"));
    EXPECT_EQ(c.number("PDetOperaNro"), 1);
}

TEST_F(OperationPanelsTest, ARefusedOrUnknownCodeIsToldAndThePanelStays)
{
    addOpera(tdb.db(), { 55 });
    withEntry(D(2016, 5, 10), [&] {
        using P = WNUEVAOPERA;
        const struct
        {
            const char *code;
            const char *message;
        } cases[] = { { "55", "No existe Código de Operación" }, { "53", "No existe Código!" } };
        for (const auto &c : cases) {
            type<P>(ctl::edtQVVOperanro, c.code, ctl::edtQVVOperacalculo);
            EXPECT_EQ(shown(), QStringList { QString::fromUtf8(c.message) });
            ASSERT_NE(panel<P>(), nullptr);
            EXPECT_EQ(panel<P>()->entry().errorState, operations::UnknownCode);
        }
        // A cancelled perceive question or a refused code stores nothing.
        press<P>("Grabo");
        EXPECT_NE(panel<P>(), nullptr);
        press<P>("Btn_cancel");
    });
    EXPECT_EQ(perdetaRows(tdb.db()), 0);
}

TEST_F(OperationPanelsTest, ARealEstateCodeTakesTheDeedsParcelTotalAsItsBase)
{
    Opera o { 5 };
    o.inmue = 1;
    addOpera(tdb.db(), o);
    storeParcel(Deed, "1000");
    storeParcel(Deed, "250.5");
    operations::DeedKey other = Deed;
    other.PCabEsNro = 311;
    storeParcel(other, "99");
    withEntry(D(2017, 3, 1), [&] {
        using P = WNUEVAOPERA;
        using Parcels = WPARTIDAINMOBILIARIA;
        FrameFixture::whenOpen<Parcels>([](Parcels &p) {
            EXPECT_EQ(p.Xson, 2);
            EXPECT_EQ(p.Xtotal, C("1250.5"));
            EXPECT_EQ(control<Parcels>("edtQVVXtotal")->text(), "1250.50");
            press<Parcels>("qvBtn43");
        });
        type<P>(ctl::edtQVVOperanro, "5", ctl::edtQVVOperacalculo);
        ASSERT_NE(panel<P>(), nullptr);
        EXPECT_EQ(panel<P>()->entry().PDetBImp, C("1250.5"));
        EXPECT_EQ(panel<P>()->entry().PDetValFis, C("1250.5"));
        EXPECT_EQ(frame.main().statusText(3), "BI:   1250.50");
        press<P>("Btn_cancel");
    });
    db::TableCursor sets(tdb.db(), "PERPADRON", "IPERPADRON", true);
    ASSERT_TRUE(sets.open());
    EXPECT_EQ(sets.currency("PPadTotal"), C("1250.5"));
}

TEST_F(OperationPanelsTest, EscapeInTheParcelsAsksAndTheCloseBoxHandsTheStoredTotalBack)
{
    storeParcel(Deed, "300");
    using Parcels = WPARTIDAINMOBILIARIA;
    WPartidaParams p { Deed, QStringLiteral("COMPRAVENTA"), 5, Currency(), Currency() };
    frame.messages().answer(messages::Answer::No);
    FrameFixture::whileOpen<Parcels>([&](Parcels &) {
        QTest::keyClick(panel<Parcels>(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(shown(), QStringList { "Cancela esta Carga de Datos?" });
        ASSERT_NE(panel<Parcels>(), nullptr);
        panel<Parcels>()->closePanel();
    });
    Parcels::QVObjDsp(p);
    EXPECT_EQ(p.PPadTotal, C("300"));

    frame.messages().answer(messages::Answer::Yes);
    FrameFixture::whileOpen<Parcels>([&](Parcels &) { press<Parcels>("qvBtn46"); });
    WPartidaParams q { Deed, QString(), 5, C("300"), Currency() };
    Parcels::QVObjDsp(q);
    db::TableCursor lines(tdb.db(), "PERPADRON1", "IPERPADRON11", true);
    ASSERT_TRUE(lines.open());
    EXPECT_TRUE(lines.eof());
}

TEST_F(OperationPanelsTest, TheParcelLineFormToldsEveryMissingValueAndRecomputesAtSave)
{
    using Form = WCARGAPADRON;
    WCargaPadronParams p { Deed, 0, 0, QStringLiteral("INS"), Currency() };
    FrameFixture::whileOpen<Form>([&](Form &) {
        frame.messages().clear();
        press<Form>("qvBtn26");
        EXPECT_EQ(shown(),
            (QStringList { "Debe Ingresar Nro. de Reg.!", "Debe Ingresar Nro. de Padrón!",
                "Debe Ingresar Nro. de Certificado!", "Debe Ingresar Fecha de Certificado!",
                "Debe Ingresar Valuación Fiscal!", "Impuesto Calculado no debe ser cero!",
                "No tiene Parte Indivisa", "No Graba" }));
        ASSERT_NE(panel<Form>(), nullptr);

        type<Form>("edtQVVPpadpadreg", "2", "edtQVVPpadpadpad");
        type<Form>("edtQVVPpadpadpad", "4455", "edtQVVPpadcert");
        type<Form>("edtQVVPpadcert", "778", "edtQVVPpadfecreg");
        type<Form>("edtQVVPpadfecreg", "31/02/2017", "edtQVVPpadpreccon");
        EXPECT_EQ(shown(), QStringList { "Fecha inválida" });
        type<Form>("edtQVVPpadfecreg", "02/02/2017", "edtQVVPpadpreccon");
        type<Form>("edtQVVPpadvalfis", "1000", "edtQVVPpadparteind");
        EXPECT_EQ(control<Form>("edtQVVPpadvir")->text(), "3000.00");
        type<Form>("edtQVVPpadparteind", "50", "edtQVVPpadpreccon");
        EXPECT_EQ(control<Form>("edtQVVPpadimporte")->text(), "1500.00");
        // The kind changed after the valuation was left: the save works the values out again.
        auto *kind = control<Form, QComboBox>("cmbQVVPpadtinmue");
        kind->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        kind->setCurrentIndex(1);
        emit kind->activated(1);
        control<Form, QWidget>("edtQVVPpadpreccon")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(shown().isEmpty());
        press<Form>("qvBtn26");
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(panel<Form>(), nullptr);
    });
    Form::QVObjDsp(p);
    EXPECT_EQ(p.PPadNro, 1);
    EXPECT_EQ(p.PPadLin, 1);
    parcel_line::ParcelLine stored;
    ASSERT_TRUE(parcel_line::read(Deed, 1, 1, stored));
    EXPECT_EQ(stored.PPadTInmue, "U");
    EXPECT_EQ(stored.PPadVIR, C("2000"));
    EXPECT_EQ(stored.PPadImporte, C("1000"));
}

TEST_F(OperationPanelsTest, ThePerceiveDialogChecksItsAmountsWhenAccepted)
{
    using Dialog = WPERCIBE;
    WPercibeParams p { 7, QStringLiteral("X"), 3, 11, 12, C("13"), C("100") };
    FrameFixture::whileOpen<Dialog>([&](Dialog &d) {
        EXPECT_FALSE(control<Dialog>("edtQVVPdetliqnro")->isVisible());
        control<Dialog, QRadioButton>("radQVVXpercibe1")->click();
        QApplication::processEvents();
        EXPECT_TRUE(control<Dialog>("edtQVVPdetliqnro")->isVisible());
        control<Dialog, QRadioButton>("radQVVXrepu1")->click();
        QApplication::processEvents();
        QLabel *numberLabel = control<Dialog, QLabel>("Tit2");
        EXPECT_EQ(numberLabel->text(), "Nro Plan Pago");
        type<Dialog>("edtQVVPdetliqnro", "45", "edtQVVPdetliqano");
        type<Dialog>("edtQVVPdetliqano", "2017", "edtQVVPdetliqnro");
        // Typed and not left: the accept checks the amount all the same.
        auto *amount = control<Dialog>("edtQVVPdetimpdeu");
        amount->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        amount->selectAll();
        QTest::keyClicks(amount, "60");
        frame.messages().clear();
        press<Dialog>("Grabo");
        EXPECT_EQ(shown(),
            QStringList { "Debe Ingresar un Importe mayor o igual al Total Calculado: 100.00" });
        ASSERT_NE(panel<Dialog>(), nullptr);
        // "Sí" forgets the reason and the amounts.
        control<Dialog, QRadioButton>("radQVVXpercibe0")->click();
        QApplication::processEvents();
        EXPECT_EQ(d.answer().Xrepu, 0);
        press<Dialog>("Grabo");
        EXPECT_TRUE(shown().isEmpty());
    });
    Dialog::QVObjDsp(p);
    EXPECT_EQ(p.Avisa, 1);
    EXPECT_EQ(p.Xpercibe, "S");
    EXPECT_EQ(p.Xrepu2, 0);
    EXPECT_EQ(p.PDetLiqNro, 0);
    EXPECT_EQ(p.PDetImpDeu, Currency());

    WPercibeParams q { 7, QStringLiteral("X"), 3, 11, 12, C("13"), C("100") };
    FrameFixture::whileOpen<Dialog>([&](Dialog &) { press<Dialog>("Btn_cancel"); });
    Dialog::QVObjDsp(q);
    EXPECT_EQ(q.Avisa, 0);
    EXPECT_EQ(q.Xpercibe, "X");
    EXPECT_EQ(q.Xrepu2, 3);
    EXPECT_EQ(q.PDetImpDeu, C("13"));
}

TEST_F(OperationPanelsTest, TheViewShowsATypedLineWithItsStoredRate)
{
    PGRABADETALLE_MOD::Line l;
    l.deed = Deed;
    l.OperaNro = 9999;
    l.OperaDescrip = QStringLiteral("cesion de boleto");
    l.OperaCalculo = QStringLiteral("precio convenido");
    l.PDetAlic = C("1.25");
    l.PDetBImp = C("1000");
    l.PDetImpSel = C("12.5");
    l.PDetProvin = QStringLiteral("S");
    l.PDetPercibe = QStringLiteral("S");
    qint32 number = 0;
    ASSERT_TRUE(PGRABADETALLE_MOD::Execute(l, &number));
    using View = WVISUALIZAOPERA;
    WVisualizaOperaParams p { Deed, number, D(2017, 3, 1) };
    FrameFixture::whileOpen<View>([&](View &) {
        EXPECT_EQ(control<View>(ctl::edtQVVOperadescrip)->text(), "CESION DE BOLETO");
        EXPECT_EQ(control<View>(ctl::edtQVVOperacalculo)->text(), "PRECIO CONVENIDO");
        EXPECT_EQ(control<View>(ctl::edtQVVPdetalic)->text(), "1.250");
        EXPECT_TRUE(control<View>(ctl::edtQVVPdetalic)->isVisible());
        EXPECT_TRUE(control<View>(ctl::edtQVVPdetbimp)->isVisible());
        EXPECT_EQ(control<View>(ctl::edtQVVPdetimpsel)->text(), "12.50");
        // Shown only: no rule of the view opens a stored value for typing.
        for (const QString &name : { ctl::edtQVVPdetvalfis, ctl::edtQVVPdetfecinst,
                 ctl::edtQVVPdetalic, ctl::edtQVVPdetimpcalc, ctl::edtQVVOperanro })
            EXPECT_TRUE(control<View>(name)->isReadOnly()) << name.toStdString();
        // The deed's parcels on request, none here.
        FrameFixture::whenOpen<WPARTIDAINMOBI2>([](WPARTIDAINMOBI2 &v) {
            EXPECT_EQ(v.Xson, 0);
            QTest::keyClick(panel<WPARTIDAINMOBI2>(), Qt::Key_Escape);
        });
        press<View>("qvBtn60");
        EXPECT_EQ(panel<WPARTIDAINMOBI2>(), nullptr);
        press<View>("Btn_cancel");
    });
    View::QVObjDsp(p);
    EXPECT_EQ(p.PDetNro, number);
}

TEST_F(OperationPanelsTest, ThePickerFillsTheCodeWhichIsCheckedWhenLeft)
{
    addOpera(tdb.db(), { 12 });
    withEntry(D(2016, 5, 10), [&] {
        using P = WNUEVAOPERA;
        FrameFixture::whenOpen<WCONSULTANOMENCLADOR>([](WCONSULTANOMENCLADOR &picker) {
            picker.panelGrid()->setCurrentRow(0);
            QApplication::processEvents();
            picker.findChild<QPushButton *>("Btn_seleccionar")->click();
        });
        press<P>("Btn_bactividad");
        EXPECT_EQ(control<P>(ctl::edtQVVOperanro)->text(), "12");
        EXPECT_EQ(panel<P>()->entry().OperaDescrip, QString());
        EXPECT_TRUE(control<P>(ctl::edtQVVOperanro)->hasFocus());
        control<P, QWidget>(ctl::edtQVVOperacalculo)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(control<P>(ctl::edtQVVOperadescrip)->text(), "OPERACION 12");
        EXPECT_TRUE(shown().isEmpty());
        press<P>("Btn_cancel");
    });
}
