/*
 * Drives the new-deed and modify-deed panels against a test database, one scenario per test: seed
 * rows, open a panel through the frame fixture with steps that press its buttons and fill its
 * fields while it is open, then check the messages shown, the widgets and the stored rows. The
 * DeedPanels fixture replaces the operation-entry opener with a closure. That closure records each
 * date it is handed and stores the next scripted Operation from `pending`, and a second closure
 * records viewed line numbers. Answers to questions are queued on the fixture's message sink
 * before the panel opens and are taken in the order the questions come. The last tests register
 * the real panels instead, typing into operation entry and answering the parcels and perceive
 * panels through their own widgets.
 */
#include "agents/whole_cells.h"
#include "agents/wpadron.h"
#include "deeds/deed_lines.h"
#include "deeds/deed_panel.h"
#include "deeds/deeds_panels.h"
#include "deeds/wbis.h"
#include "frame/panelgrid.h"
#include "operations/code_gate.h"
#include "operations/pgrabadetalle_mod.h"
#include "operations/wnuevaopera.h"
#include "operations/wpartidainmobiliaria.h"
#include "operations/wpercibe.h"
#include "platform/grid/datagrid.h"
#include "presentation/deed_certificates.h"
#include "support/deed_rows.h"
#include "support/frame_fixture.h"
#include "support/sample_rows.h"
#include "support/test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using namespace deed_rows;
using messages::Answer;

namespace {

// Looks a widget up by object name anywhere under the panel. A missing one is recorded as a
// non-fatal failure naming it, and nullptr is returned, so the test goes on; callers that
// dereference the result at once depend on the name being right.
template <class T> T *child(QWidget *panel, const char *name)
{
    T *w = panel->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A missing edit yields an empty string, so the caller's comparison fails with a readable value
// instead of the test stopping.
QString text(QWidget *panel, const char *name)
{
    QLineEdit *e = child<QLineEdit>(panel, name);
    return e ? e->text() : QString();
}

// ASSERT_TRUE in a void helper returns from this helper only; the calling test keeps running after
// a missing button.
void click(QWidget *panel, const char *name)
{
    QPushButton *b = child<QPushButton>(panel, name);
    ASSERT_TRUE(b);
    b->click();
}

// One operation as operation entry would store it.
struct Operation
{
    // Stored as the line's OperaNro, and the description is built from it as "OPERACION <code>".
    qint16 code;
    // The amount as text, parsed with Currency::fromText and dereferenced, so every scripted
    // amount must be valid amount text.
    const char *impSel;
    // Stored as PDetPercibe; the tests use "S" for a perceived line and "N" for one that is
    // counted but left out of the total.
    const char *percibe;
    // The taxable base, "0" unless given; a base above zero makes the deed ask for a taxpayer, as
    // the reminder tests show.
    const char *base = "0";
};

// Writes one line for the deed the panel handed to the opener, as operation entry's save would, so
// the panel finds it when it reloads after Agregar.
void storeOperation(const operations::DeedKey &deed, const Operation &op)
{
    PGRABADETALLE_MOD::Line line;
    line.deed = deed;
    line.OperaNro = op.code;
    line.OperaDescrip = QStringLiteral("OPERACION %1").arg(op.code);
    line.PDetImpSel = *Currency::fromText(QString::fromLatin1(op.impSel));
    line.PDetBImp = *Currency::fromText(QString::fromLatin1(op.base));
    line.PDetPercibe = QString::fromLatin1(op.percibe);
    // A fixed install date, independent of the deed date the panel passed; the tests read that
    // date from `dates` instead.
    line.PDetFecInst = *Date::fromYmd(2024, 9, 2);
    // A failed write stops only this helper; the test then sees one line fewer in the count and
    // the total.
    ASSERT_TRUE(PGRABADETALLE_MOD::Execute(line));
}

class DeedPanels : public ::testing::Test
{
protected:
    // The agent row holds 1500 for deeds and 40 for certificates; the expectations below read 1501
    // for a new deed's proposal and 41 for its first certificate, one above each, when nothing
    // higher is stored.
    void SetUp() override
    {
        insert(data.db(), "MAESTRO",
            { { "MaeAgente", "S-1" }, { "MaeEscAno", I(2024) }, { "MaeEscNro", L(1500) },
                { "MAEESCBANO", I(2023) }, { "MAEESCBNRO", L(700) }, { "MaeConsAno", I(2024) },
                { "MaeConsNro", L(40) } });
        // The single roll entry, number 15. Tests that pick a taxpayer through the roll get it and
        // expect PCabPadNro 15 and CUIT 27111111150 on the deed.
        insert(data.db(), "PADRON",
            { { "PadronNro", I(15) }, { "MaeAgente", "S-1" }, { "PadronNomCont", "GOMEZ ANA" },
                { "PadronCuitCont", Currency::fromInt(27111111150LL) } });
        presentation::registerDeedCertificates();
        // Operation entry stands in: each Agregar stores the next scripted operation.
        deeds::setOperationOpeners(
            [this](const operations::DeedKey &deed, Date date) {
                // Every call is recorded, even with nothing pending, so a test can tell whether
                // Agregar reached operation entry at all and with which date.
                dates << date;
                // With no scripted operation left nothing is stored, as when the clerk leaves
                // operation entry without saving; the panel then reloads an unchanged list.
                if (!pending.isEmpty())
                    storeOperation(deed, pending.takeFirst());
            },
            [this](const operations::DeedKey &, qint32 line, Date) { viewed << line; });
    }
    // The openers and the certificate issuer are process-wide and the openers capture this
    // fixture, so they are emptied before the next test builds its own.
    void TearDown() override
    {
        deeds::setOperationOpeners({}, {});
        deeds::setCertificateIssuer({});
    }

    // Shorthand for the September 2024 declaration, sequence 0.
    void openNew(std::function<void(WNUEVAPERCEPCION &)> steps) { openNewIn(9, 0, steps); }
    // A new deed of the declaration 2024 of that month and sequence.
    void openNewIn(int month, int sequence, std::function<void(WNUEVAPERCEPCION &)> steps)
    {
        // The steps are handed to the fixture first because QVObjDsp returns only after the panel
        // has closed; the checks that follow it read the values it wrote back.
        FrameFixture::whileOpen<WNUEVAPERCEPCION>(std::move(steps));
        QString agent = QStringLiteral("S-1");
        qint16 ano = 2024, mes = qint16(month), sec = qint16(sequence);
        // The arguments go by reference; the checks after it require that the panel hands back the
        // agent, month and sequence it was given.
        WNUEVAPERCEPCION::QVObjDsp(agent, ano, mes, sec);
        EXPECT_EQ(agent, "S-1");
        EXPECT_EQ(mes, month);
        EXPECT_EQ(sec, sequence);
    }
    // Opens stored deed d under the declaration 2024/9 sequence 0, whatever d's own sequence is;
    // after the panel closes the deed number must come back unchanged.
    void openModify(const Deed &d, std::function<void(WMODFICAPERCEPCION &)> steps)
    {
        FrameFixture::whileOpen<WMODFICAPERCEPCION>(std::move(steps));
        QString agent = d.agent, pro = d.pro;
        qint16 ano = d.ano, bis = d.bis, sec = d.sec, decAno = 2024, mes = 9, decSec = 0;
        qint32 nro = d.nro;
        WMODFICAPERCEPCION::QVObjDsp(agent, ano, bis, nro, pro, sec, decAno, mes, decSec);
        EXPECT_EQ(nro, d.nro);
    }
    // The text is set directly and the focus then moved to Agregar, which makes the date box run
    // its leave checks as a tab would. Each settle lets the queued focus events run before the
    // next step.
    void setDate(DeedPanel &p, const QString &date)
    {
        QLineEdit *e = child<QLineEdit>(&p, "edtQVVPcabfecha");
        e->setFocus();
        FrameFixture::settle();
        e->setText(date);
        child<QPushButton>(&p, "qvBtn70")->setFocus();
        FrameFixture::settle();
    }

    // A fresh database per test, so counts such as CONSTANCIA rows start from what SetUp and the
    // test insert.
    TestDatabase data;
    FrameFixture frame;
    // Taken from the front, one per call of the opener, so the order here is the order of the
    // deed's lines.
    QList<Operation> pending;
    QList<Date> dates;
    // Holds 0 when Visualizar is pressed with no line selected, and the line number otherwise; the
    // modify test expects { 0, 2 }.
    QList<qint32> viewed;
};

TEST_F(DeedPanels, ANewDeedProposesTheNextNumberOfEachProtocol)
{
    openNew([](WNUEVAPERCEPCION &p) {
        EXPECT_EQ(p.subWindow()->windowTitle(), "Nueva Percepción");
        // MAESTRO's 1500 plus one, for protocol A with nothing higher stored.
        EXPECT_EQ(text(&p, "edtQVVPcabesnro"), "1501");
        EXPECT_EQ(text(&p, "edtQVVPcabesano"), "2024");
        EXPECT_EQ(text(&p, "edtQVVPcabesbis"), "0");
        EXPECT_EQ(text(&p, "edtQVVDecano"), "2024");
        EXPECT_EQ(text(&p, "edtQVVMesdesc"), "SEPTIEMBRE");
        EXPECT_EQ(child<QComboBox>(&p, "cmbQVVPcabespro")->currentText(), "A");
        // Index 1 is a protocol with no stored number, so its proposal starts at 1. Leaving it a
        // second time still gives 1: proposing reserves nothing.
        child<QComboBox>(&p, "cmbQVVPcabespro")->setCurrentIndex(1);
        FrameFixture::settle();
        p.protocolLeft();
        EXPECT_EQ(text(&p, "edtQVVPcabesnro"), "1");
        p.protocolLeft();
        EXPECT_EQ(text(&p, "edtQVVPcabesnro"), "1");
    });
    // Opening the panel and proposing numbers store no header.
    EXPECT_EQ(samples::count(data.db(), "PERCABE"), 0);
}

TEST_F(DeedPanels, TheBisPickerGivesTheNextBisOrRefusesAStoredOne)
{
    // Four headers: 120 and its bis 1, 121 in sequence 1, and 90 in August, which lies outside the
    // September declaration the picker lists.
    addHeader(data.db(), Deed().withNro(120));
    addHeader(data.db(), Deed().withNro(120).withBis(1));
    addHeader(data.db(), Deed().withNro(121).withSec(1));
    addHeader(data.db(), Deed().withNro(90), { { "DecMes", I(8) } });

    // Picked from the new deed: the original deed's bis 1 is stored, its bis 1 row gives 2.
    openNew([this](WNUEVAPERCEPCION &p) {
        // Queued before the bis box is clicked, because the click opens the picker and returns
        // only after it closes.
        FrameFixture::whileOpen<WBIS>([](WBIS &bis) {
            EXPECT_EQ(bis.subWindow()->windowTitle(), "Escritura Bis");
            // Another month is not listed; another sequence of the month is.
            ASSERT_EQ(bis.list()->rowCount(), 3);
            bis.list()->setCurrentRow(0);
            click(&bis, "Btn_seleccionar");
        });
        child<QCheckBox>(&p, "chkQVVXbis")->click();
        // Refused: the proposal goes back to 1501 and the bis box is left unchecked.
        EXPECT_EQ(frame.messages().texts(), QStringList { "Ya existe Nro de Escritura Bis!" });
        EXPECT_EQ(text(&p, "edtQVVPcabesnro"), "1501");
        EXPECT_FALSE(child<QCheckBox>(&p, "chkQVVXbis")->isChecked());

        FrameFixture::whileOpen<WBIS>([](WBIS &bis) {
            bis.list()->setCurrentRow(1);
            click(&bis, "Btn_seleccionar");
        });
        child<QCheckBox>(&p, "chkQVVXbis")->click();
        // The second pick takes deed 120 with its next free bis, 2, one above the stored bis 1.
        EXPECT_EQ(text(&p, "edtQVVPcabesnro"), "120");
        EXPECT_EQ(text(&p, "edtQVVPcabesbis"), "2");
        EXPECT_TRUE(child<QCheckBox>(&p, "chkQVVXbis")->isChecked());
        // Closed without Grabar and without any line, so nothing of this deed is stored.
        p.closePanel();
    });
}

// Picks the row of the bis picker when the deed's bis box is clicked.
void pickBis(WNUEVAPERCEPCION &p, int row)
{
    // Queued before the click for the same reason as above: the bis box opens the picker and waits
    // for it.
    FrameFixture::whileOpen<WBIS>([row](WBIS &bis) {
        bis.list()->setCurrentRow(row);
        click(&bis, "Btn_seleccionar");
    });
    child<QCheckBox>(&p, "chkQVVXbis")->click();
}

TEST_F(DeedPanels, ADeclarationAfterARectificationNumbersOnAndGetsItsOwnCertificates)
{
    // November: deeds 1501-1502 with certificates 41-42; its rectification copied them and
    // added 1503 with certificate 43.
    for (int nro : { 1501, 1502, 1503 })
        for (int sec : { 0, 1 }) {
            // 1503 exists only in sequence 1, so the next number must come from the highest across
            // every sequence of the month.
            if (nro == 1503 && sec == 0)
                continue;
            const Deed d = Deed().withNro(nro).withSec(sec);
            // PCabNroCons is nro − 1460, so 1501, 1502 and 1503 carry 41, 42 and 43 in both
            // sequences.
            addHeader(data.db(), d,
                { { "DecMes", I(11) }, { "PCabNroCons", L(nro - 1460) },
                    { "PCabAnoCons", I(2024) } });
            addLine(data.db(), d, 1, "10.00");
            // Only the sequence 0 deeds and 1503 get a CONSTANCIA row, which makes three; the
            // sequence 1 copies of 1501 and 1502 only repeat the numbers 41 and 42 on their
            // headers.
            if (sec == 0 || nro == 1503)
                addCertificate(data.db(), d, 2024, nro - 1460);
        }

    // One scripted line for each of the two deeds opened below.
    pending = { { 11, "100.00", "S" }, { 12, "20.00", "S" } };
    for (int i = 0; i < 2; ++i)
        openNewIn(12, 0, [this](WNUEVAPERCEPCION &p) {
            setDate(p, "02/12/2024");
            click(&p, "qvBtn70");
            click(&p, "Grabo");
        });
    EXPECT_EQ(frame.messages().texts(), QStringList {});
    // December goes on from November's highest number, each deed with a certificate of its own.
    const Deed first = Deed().withNro(1504);
    const Deed second = Deed().withNro(1505);
    EXPECT_EQ(headerField(data.db(), first, "DecMes").toInt64(), 12);
    // Certificates go on from the highest stored, 43, to 44 and 45, as the deeds go on from 1503
    // to 1504 and 1505, not from MAESTRO's 1500 and 40.
    EXPECT_EQ(headerField(data.db(), first, "PCabNroCons").toInt64(), 44);
    EXPECT_EQ(headerField(data.db(), second, "DecMes").toInt64(), 12);
    EXPECT_EQ(headerField(data.db(), second, "PCabNroCons").toInt64(), 45);
    // Three seeded plus one for each new deed.
    EXPECT_EQ(samples::count(data.db(), "CONSTANCIA"), 5);
}

TEST_F(DeedPanels, ABisDeedIsOfTheDeclarationsSequenceAndAnotherDeclarationsNumberIsRefused)
{
    // September's deed 120 and its rectification's copy; November's 121 bis 1, numbered before
    // numbers were the agent's in every sequence, beside December's 121.
    addHeader(data.db(), Deed().withNro(120), { { "PCabFecha", *Date::fromYmd(2024, 9, 3) } });
    // The sequence 1 copy of deed 120, whose bis 1 row the picker offers in the rectification.
    addHeader(data.db(), Deed().withNro(120).withSec(1));
    addHeader(data.db(), Deed().withNro(121).withBis(1).withSec(1), { { "DecMes", I(11) } });
    addHeader(data.db(), Deed().withNro(121), { { "DecMes", I(12) } });

    // In the rectification, the bis of the original's row.
    pending = { { 23, "10.00", "S" } };
    // Sequence 1 is the September rectification; row 0 of the picker yields 120 bis 1 there.
    openNewIn(9, 1, [this](WNUEVAPERCEPCION &p) {
        pickBis(p, 0);
        EXPECT_EQ(text(&p, "edtQVVPcabesnro"), "120");
        EXPECT_EQ(text(&p, "edtQVVPcabesbis"), "1");
        setDate(p, "04/09/2024");
        click(&p, "qvBtn70");
        click(&p, "Grabo");
    });
    EXPECT_EQ(frame.messages().texts(), QStringList {});
    const Deed bis = Deed().withNro(120).withBis(1).withSec(1);
    EXPECT_TRUE(hasHeader(data.db(), bis));
    EXPECT_EQ(headerField(data.db(), bis, "DecSec").toInt64(), 1);
    // MAESTRO's 40 plus one: this test stores no certificate before it.
    EXPECT_EQ(headerField(data.db(), bis, "PCabNroCons").toInt64(), 41);
    EXPECT_EQ(
        rowsOf(data.db(), "PERDETA", "PCabEsNro = 120 AND PCabEsBis = 1 AND PCabEsSec = 1").size(),
        1);
    EXPECT_EQ(rowsOf(data.db(), "CONSTANCIA", "PCabEsNro = 120 AND PCabEsBis = 1 AND PCabEsSec = 1")
                  .size(),
        1);

    // The rectification has that bis now; the original's sequence has none, and another
    // sequence's is the same deed.
    openNewIn(9, 1, [this](WNUEVAPERCEPCION &p) {
        pickBis(p, 0);
        EXPECT_EQ(frame.messages().texts(), QStringList { "Ya existe Nro de Escritura Bis!" });
        EXPECT_FALSE(child<QCheckBox>(&p, "chkQVVXbis")->isChecked());
        p.closePanel();
    });
    frame.messages().clear();
    // In sequence 0 the same pick is accepted and the entry stays in the declaration's own
    // sequence 0, not the sequence of the picked row.
    openNewIn(9, 0, [this](WNUEVAPERCEPCION &p) {
        pickBis(p, 0);
        EXPECT_EQ(frame.messages().texts(), QStringList {});
        EXPECT_EQ(text(&p, "edtQVVPcabesbis"), "1");
        EXPECT_EQ(p.entry().PCabEsSec, 0);
        p.closePanel();
    });

    // December's 121 bis 1 would repeat November's.
    openNewIn(12, 0, [this](WNUEVAPERCEPCION &p) {
        pickBis(p, 0);
        EXPECT_EQ(frame.messages().texts(),
            QStringList { "Ya existe Nro de Escritura en otra Declaración!. Periodo 2024/11-1" });
        EXPECT_EQ(text(&p, "edtQVVPcabesnro"), "1501");
        EXPECT_FALSE(child<QCheckBox>(&p, "chkQVVXbis")->isChecked());
        p.closePanel();
    });
}

TEST_F(DeedPanels, TheBisPickerReturnsWhatWasPassedWhenNothingIsChosen)
{
    // Only the fields checked below are relied on: protocol B, number 5, bis 3, sequence 1 and
    // nothing selected.
    WBISParams passed { "S-1", 2024, 9, "B", 5, 2023, 3, 1, false };
    // An empty list selects nothing and stays open; cancel returns the values passed in.
    FrameFixture::whileOpen<WBIS>([](WBIS &bis) {
        // The database holds no deed, so the list is empty.
        EXPECT_EQ(bis.list()->rowCount(), 0);
        click(&bis, "Btn_seleccionar");
        // Seleccionar with nothing listed leaves the picker open; only Btn_cancel closes it.
        EXPECT_NE(Panel::openedInstance<WBIS>(), nullptr);
        click(&bis, "Btn_cancel");
    });
    // A copy, so `passed` keeps the values to compare against; QVObjDsp writes back through `p`.
    WBISParams p = passed;
    WBIS::QVObjDsp(p);
    EXPECT_FALSE(p.selected);
    EXPECT_EQ(p.PCabEsPro, "B");
    EXPECT_EQ(p.PCabEsNro, 5);
    EXPECT_EQ(p.PCabEsBis, 3);
    EXPECT_EQ(p.PCabEsSec, 1);
}

TEST_F(DeedPanels, OperationsAreCountedTotalledSavedAndGetOneCertificate)
{
    // Two perceived lines and one not perceived; the second has a base of 5000.00, which needs a
    // taxpayer before Grabar.
    pending = { { 11, "100.00", "S" }, { 12, "25.50", "S", "5000.00" }, { 13, "30.00", "N" } };
    openNew([this](WNUEVAPERCEPCION &p) {
        // Without a date the deed takes no line.
        click(&p, "qvBtn70");
        EXPECT_EQ(frame.messages().texts(), QStringList { "Debe ingresar Fecha de Escritura!" });
        EXPECT_FALSE(p.entry().keyLocked());
        setDate(p, "02/09/2024");
        for (int i = 0; i < 3; ++i)
            click(&p, "qvBtn70");
        // The opener receives the date typed in the box.
        EXPECT_EQ(dates.value(0), *Date::fromYmd(2024, 9, 2));
        EXPECT_EQ(text(&p, "edtQVVXcant"), "3");
        // 100.00 + 25.50 = 125.50; the 30.00 line marked N counts in the quantity 3 but not in the
        // total.
        EXPECT_EQ(text(&p, "edtQVVXtotal"), "125.50");
        // The grid lists them in line order; the one not perceived is white on navy.
        auto *grid = child<DataGrid>(&p, "ctrS14gs");
        ASSERT_EQ(p.operations()->rowCount(), 3);
        // Row 1 is the second scripted line with its 25.50, and row 2 the third with its N flag.
        EXPECT_EQ(grid->cellText(1, 11), "25.50");
        EXPECT_EQ(grid->cellText(2, 24), "N");
        EXPECT_TRUE(grid->isColumnHidden(8));
        EXPECT_FALSE(grid->isColumnVisible(0));
        // The grid is rendered once before its cell styles are read.
        grid->grab();
        // Only the line not perceived carries the WHT0BLU style; a perceived line has none.
        EXPECT_EQ(grid->cellStyle(2, 11), "WHT0BLU");
        EXPECT_EQ(grid->cellStyle(1, 11), "");
        // The key and the date stay while the deed has lines.
        EXPECT_TRUE(child<QLineEdit>(&p, "edtQVVPcabfecha")->isReadOnly());
        EXPECT_TRUE(child<QComboBox>(&p, "cmbQVVPcabespro")
                        ->testAttribute(Qt::WA_TransparentForMouseEvents));
        // With a line stored the protocol combo ignores the mouse and the bis box is disabled, so
        // the key the lines hang on cannot change.
        EXPECT_FALSE(child<QCheckBox>(&p, "chkQVVXbis")->isEnabled());
        // A base above 0 needs the taxpayer.
        EXPECT_TRUE(child<QLabel>(&p, "Titu1")->isVisible());
        // Cleared so the next check sees only what Grabar says.
        frame.messages().clear();
        click(&p, "Grabo");
        EXPECT_EQ(frame.messages().texts(), QStringList { "Debe ingresar Nombre del Percibido!" });
        // The roll holds only entry 15, so its Seleccionar yields GOMEZ ANA; queued before
        // Btn_bactividad, which opens the roll.
        FrameFixture::whileOpen<WPADRON>(
            [](WPADRON &roll) { child<QPushButton>(&roll, "Btn_seleccionar")->click(); });
        click(&p, "Btn_bactividad");
        // With the taxpayer chosen the reminder goes.
        EXPECT_FALSE(child<QLabel>(&p, "Titu1")->isVisible());
        // A taxpayer found in the roll shows in its own edit, and the roll combo is hidden.
        EXPECT_TRUE(child<QLineEdit>(&p, "edtQVVPcabpadnom2")->isVisible());
        EXPECT_FALSE(child<QComboBox>(&p, "dynQVVPcabpadnro")->isVisible());
        EXPECT_EQ(text(&p, "edtQVVPcabpadcuit"), "27111111150");
        click(&p, "Grabo");
    });
    // The save stores total 125.50, count 3, taxpayer 15, the typed date, certificate 41 and one
    // CONSTANCIA row.
    const Deed deed = Deed().withNro(1501);
    EXPECT_EQ(
        headerField(data.db(), deed, "PCabTotalSel").toCurrency(), *Currency::fromText("125.50"));
    EXPECT_EQ(headerField(data.db(), deed, "PCabCantOper").toInt64(), 3);
    EXPECT_EQ(headerField(data.db(), deed, "PCabPadNro").toInt64(), 15);
    EXPECT_EQ(headerField(data.db(), deed, "PCabFecha").toDate(), *Date::fromYmd(2024, 9, 2));
    EXPECT_EQ(headerField(data.db(), deed, "PCabNroCons").toInt64(), 41);
    EXPECT_EQ(samples::count(data.db(), "CONSTANCIA"), 1);
}

TEST_F(DeedPanels, ADateThatIsNoneIsRefusedKeptForCorrectionAndStoresNothing)
{
    pending = { { 11, "100.00", "S" } };
    QStringList seen; // the date box and whether it has the focus, after each step
    openNew([&](WNUEVAPERCEPCION &p) {
        QLineEdit *date = child<QLineEdit>(&p, "edtQVVPcabfecha");
        // Settles first so the focus reflects the panel's reaction before the box's text and focus
        // are recorded.
        const auto look = [&] {
            FrameFixture::settle();
            seen << date->text() + (QApplication::focusWidget() == date ? " [foco]" : "");
        };
        // Left for Agregar: refused at once; Agregar does not run.
        setDate(p, "31/02/2024");
        look();
        // Agregar again, nothing corrected: refused before the header is stored.
        click(&p, "qvBtn70");
        look();
        // Both refusals came before the opener and before a header was written.
        EXPECT_TRUE(dates.isEmpty());
        EXPECT_FALSE(hasHeader(data.db(), Deed().withNro(1501)));
        // A valid date is accepted and the focus moves on to Agregar, so the third entry has no
        // focus mark.
        setDate(p, "29/09/2024");
        click(&p, "qvBtn70");
        look();
        p.closePanel();
    });
    EXPECT_EQ(seen, (QStringList { "31/02/2024 [foco]", "31/02/2024 [foco]", "29/09/2024" }));
    // Two refusals, one per invalid attempt; the valid date says nothing.
    EXPECT_EQ(frame.messages().texts(), QStringList(2, "Fecha inválida"));
    for (const messages::Message &m : frame.messages().shown())
        EXPECT_EQ(m.title, "NuevaPercepcion");
    // Only the valid date reached operation entry.
    EXPECT_EQ(dates, QList<Date> { *Date::fromYmd(2024, 9, 29) });
}

// The panels' questions and messages carry the program's title, as every other one does; only
// "Fecha inválida" is titled with the panel's name.
TEST_F(DeedPanels, OnlyFechaInvalidaIsTitledWithThePanelsName)
{
    using deeds::DeedEntry;
    // One line, so a row exists to delete later.
    pending = { { 11, "10.00", "S" } };
    // Three No answers for the new panel's three questions, deleting the line, annulling and
    // leaving; each No keeps the panel as it was, so the next step still runs.
    for (int no = 0; no < 3; ++no)
        frame.messages().answer(Answer::No);
    openNew([this](WNUEVAPERCEPCION &p) {
        setDate(p, "31/02/2024");
        // An August date lies outside the September declaration and is told as OutOfPeriod.
        setDate(p, "02/08/2024");
        setDate(p, "02/09/2024");
        click(&p, "qvBtn70");
        p.operations()->setCurrentRow(0);
        FrameFixture::settle();
        click(&p, "qvBtn71");
        click(&p, "qvBtn85");
        click(&p, "Btn_cancel");
        p.closePanel();
    });
    addHeader(data.db(), Deed(), { { "PCabFecha", *Date::fromYmd(2024, 9, 3) } });
    addLine(data.db(), Deed(), 1, "10.00");
    // Two No answers for the modify panel's delete and Sin Efecto questions.
    frame.messages().answer(Answer::No).answer(Answer::No);
    openModify(Deed(), [](WMODFICAPERCEPCION &p) {
        p.operations()->setCurrentRow(0);
        FrameFixture::settle();
        click(&p, "qvBtn71");
        click(&p, "qvBtn77");
        p.closePanel();
    });
    const QList<QPair<QString, QString>> expected = { { "Fecha inválida", "NuevaPercepcion" },
        { DeedEntry::OutOfPeriod, "" }, { DeedEntry::AskDeleteLine, "" },
        { DeedEntry::AskAnnul, "" }, { DeedEntry::AskLeave, "" }, { DeedEntry::AskDeleteLine, "" },
        { DeedEntry::AskNoEffect, "" } };
    QList<QPair<QString, QString>> shown;
    for (const messages::Message &m : frame.messages().shown())
        shown.append({ m.text, m.title });
    // Every message other than "Fecha inválida" carries an empty title in the record.
    EXPECT_EQ(shown, expected);
    // Every queued answer was taken, so each expected question was really asked.
    EXPECT_EQ(frame.messages().pendingAnswers(), 0);
}

// A taxpayer's name of forty of the widest capitals shows whole, picked from the list or found in
// the roll, with its CUIT beside it.
TEST_F(DeedPanels, ATaxpayersNameOfTheWidestCapitalsShowsWhole)
{
    const QList<QChar> letters { u'W', u'M', u'Ñ' };
    // Roll entries 16, 17 and 18, each a name of forty W, M or Ñ, with the same CUIT.
    for (int i = 0; i < letters.size(); ++i)
        insert(data.db(), "PADRON",
            { { "PadronNro", I(16 + i) }, { "MaeAgente", "S-1" },
                { "PadronNomCont", QString(40, letters[i]) },
                { "PadronCuitCont", Currency::fromInt(20111111112LL) } });
    QStringList found;
    openNew([&](WNUEVAPERCEPCION &p) {
        auto *list = child<QComboBox>(&p, "dynQVVPcabpadnro");
        QLineEdit *cuit = child<QLineEdit>(&p, "edtQVVPcabpadcuit");
        for (const QChar letter : letters) {
            // An exact match on the forty-letter name.
            const int index = list->findText(QString(40, letter));
            ASSERT_GE(index, 0);
            list->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, which Qt sends only on a user choice, so it
            // is emitted by hand to run the panel's pick handling.
            emit list->activated(index);
            FrameFixture::settle();
            EXPECT_EQ(list->currentText(), QString(40, letter));
            expectShownWhole(*list);
            EXPECT_EQ(cuit->text().trimmed(), "20111111112");
        }
        // The name list ends left of the CUIT box, and the CUIT box lies inside the panel.
        EXPECT_LT(list->geometry().right(), cuit->geometry().left());
        EXPECT_TRUE(p.rect().contains(cuit->geometry()));
        // Found in the roll: the name stands in a box of its own, as wide.
        FrameFixture::whenOpen<WPADRON>([](WPADRON &roll) {
            // Scans the roll for entry 16, the forty W name, and makes it current before
            // Seleccionar.
            for (int r = 0; r < roll.list()->rowCount(); ++r)
                if (roll.list()->value(r, 0).toInt64() == 16)
                    roll.list()->setCurrentRow(r);
            child<QPushButton>(&roll, "Btn_seleccionar")->click();
        });
        click(&p, "Btn_bactividad");
        FrameFixture::settle();
        QLineEdit *name = child<QLineEdit>(&p, "edtQVVPcabpadnom2");
        EXPECT_TRUE(name->isVisible());
        found << name->text();
        expectShownWhole(*name);
        EXPECT_LT(name->geometry().right(), cuit->geometry().left());
        p.closePanel();
    });
    // Only the roll pick adds to `found`; the combo picks are checked in the loop.
    EXPECT_EQ(found, QStringList { QString(40, u'W') });
}

TEST_F(DeedPanels, CancellingANewDeedRemovesItsHeaderLinesAndParcels)
{
    pending = { { 11, "10.00", "S" } };
    // The first leave question is answered No and the second Yes.
    frame.messages().answer(Answer::No).answer(Answer::Yes);
    openNew([this](WNUEVAPERCEPCION &p) {
        setDate(p, "02/09/2024");
        click(&p, "qvBtn70");
        // Parcels are stored for deed 1501 after Agregar, which had already written the header.
        addParcels(data.db(), Deed().withNro(1501), 1, 11, 2);
        click(&p, "Btn_cancel");
        // After No the panel stays open and the header written at Agregar is still stored.
        EXPECT_NE(Panel::openedInstance<WNUEVAPERCEPCION>(), nullptr);
        EXPECT_TRUE(hasHeader(data.db(), Deed().withNro(1501)));
        // After Yes the header, its lines and its parcels are removed.
        click(&p, "Btn_cancel");
    });
    EXPECT_EQ(frame.messages().texts(),
        (QStringList { "¿Está seguro de Salir sin Grabar?", "¿Está seguro de Salir sin Grabar?" }));
    EXPECT_EQ(samples::count(data.db(), "PERCABE"), 0);
    EXPECT_EQ(samples::count(data.db(), "PERDETA"), 0);
    EXPECT_EQ(samples::count(data.db(), "PERPADRON"), 0);
    EXPECT_EQ(samples::count(data.db(), "PERPADRON1"), 1); // line 0 is never deleted

    // The window's close box discards it too, without a question.
    pending = { { 11, "10.00", "S" } };
    frame.messages().clear();
    openNew([this](WNUEVAPERCEPCION &p) {
        setDate(p, "02/09/2024");
        click(&p, "qvBtn70");
        p.closePanel();
    });
    EXPECT_TRUE(frame.messages().texts().isEmpty());
    EXPECT_EQ(samples::count(data.db(), "PERCABE"), 0);
    EXPECT_EQ(samples::count(data.db(), "PERDETA"), 0);
}

TEST_F(DeedPanels, AnularAndSinEfectoMarkTheDeedAndItsCertificate)
{
    // Yes to the annul question.
    frame.messages().answer(Answer::Yes);
    openNew([this](WNUEVAPERCEPCION &p) {
        setDate(p, "02/09/2024");
        // Annulling a new deed that has only its date stores its header marked "S".
        click(&p, "qvBtn85");
    });
    EXPECT_EQ(headerField(data.db(), Deed().withNro(1501), "PCabAnula").toText(), "S");

    addHeader(data.db(), Deed(), { { "PCabFecha", *Date::fromYmd(2024, 9, 3) } });
    addLine(data.db(), Deed(), 1, "10.00");
    addCertificate(data.db(), Deed(), 2024, 7);
    frame.messages().answer(Answer::Yes);
    openModify(Deed(), [](WMODFICAPERCEPCION &p) {
        EXPECT_EQ(p.subWindow()->windowTitle(), "Modifica Percepción");
        // The deed's lines were worked out on its date.
        EXPECT_TRUE(child<QLineEdit>(&p, "edtQVVPcabfecha")->isReadOnly());
        EXPECT_FALSE(child<QCheckBox>(&p, "chkQVVXbis")->isEnabled());
        click(&p, "qvBtn77");
    });
    EXPECT_EQ(headerField(data.db(), Deed(), "PCabAnula").toText(), "S");
    EXPECT_EQ(field(data.db(), "CONSTANCIA", "ICONSTANCIA", { "S-1", I(2024), L(7) }, "ConstaAnu")
                  .toInt64(),
        1);
    // The line is found by its number 1 followed by the deed's key values.
    EXPECT_EQ(field(data.db(), "PERDETA", "IPERDETA", QList<Variant> { L(1) } + Deed().keyValues(),
                  "PDetAnula")
                  .toInt64(),
        1);
}

// A deed as the clerk saved it: every header field set, its line and its certificate stored.
void addSavedDeed(db::Database &d, const Deed &deed)
{
    // The header as Grabar would leave it: total 10.00 matching its one line, certificate 7 of
    // 2024 matching the CONSTANCIA row added below, and taxpayer 15 as seeded.
    addHeader(d, deed,
        { { "PCabFecha", *Date::fromYmd(2024, 9, 3) }, { "PCabMes", I(9) }, { "PCabAno", I(2024) },
            { "PCabTotalSel", *Currency::fromText("10.00") }, { "PCabCantOper", I(1) },
            { "PCabAnula", "" }, { "PCabFecGraba", Date::today() }, { "PCabImpreso", I(1) },
            { "PCabBoleta", L(5) }, { "PCabBolFPago", EmptyDate }, { "PCabBolNLiq", L(0) },
            { "PCabBolALiq", I(0) }, { "PCabNroCons", L(7) }, { "PCabAnoCons", I(2024) },
            { "PCabPadNro", I(15) }, { "PCabPadCuit", Currency::fromInt(27111111150LL) },
            { "PCabPadNom", "GOMEZ ANA" } });
    addLine(d, deed, 1, "10.00");
    addCertificate(d, deed, 2024, 7);
}

TEST_F(DeedPanels, RemovingTheLastLineOfADeedWithACertificateLeavesItWithoutEffect)
{
    addSavedDeed(data.db(), Deed());
    const auto certificateAnnulled = [this] {
        return field(data.db(), "CONSTANCIA", "ICONSTANCIA", { "S-1", I(2024), L(7) }, "ConstaAnu")
            .toInt64();
    };
    const QString lastLine = "Es la última Operación de una Escritura con Constancia. Esta por "
                             "dejar Sin Efecto la Escritura!. Confirma?";

    // No keeps everything.
    frame.messages().answer(Answer::No);
    openModify(Deed(), [](WMODFICAPERCEPCION &p) {
        p.operations()->setCurrentRow(0);
        FrameFixture::settle();
        // Deleting the only line of a deed with a certificate asks the last-line question; No
        // keeps the line, so the count stays 1.
        click(&p, "qvBtn71");
        EXPECT_EQ(text(&p, "edtQVVXcant"), "1");
        p.closePanel();
    });
    EXPECT_EQ(frame.messages().texts(), QStringList { lastLine });
    EXPECT_EQ(headerField(data.db(), Deed(), "PCabAnula").toText(), "");

    frame.messages().clear();
    frame.messages().answer(Answer::Yes);
    // This time the question is answered Yes.
    openModify(Deed(), [](WMODFICAPERCEPCION &p) {
        p.operations()->setCurrentRow(0);
        FrameFixture::settle();
        click(&p, "qvBtn71");
    });
    EXPECT_EQ(frame.messages().texts(), QStringList { lastLine });
    // After Yes the panel closes on its own.
    EXPECT_EQ(Panel::openedInstance<WMODFICAPERCEPCION>(), nullptr);
    EXPECT_EQ(headerField(data.db(), Deed(), "PCabAnula").toText(), "S");
    // The deed keeps its total of 10.00, and its line is marked annulled instead of removed.
    EXPECT_EQ(
        headerField(data.db(), Deed(), "PCabTotalSel").toCurrency(), *Currency::fromText("10.00"));
    EXPECT_EQ(field(data.db(), "PERDETA", "IPERDETA", QList<Variant> { L(1) } + Deed().keyValues(),
                  "PDetAnula")
                  .toInt64(),
        1);
    EXPECT_EQ(certificateAnnulled(), 1);
}

TEST_F(DeedPanels, SavingADeedWithACertificateAndNoLinesLeavesItWithoutEffect)
{
    // A version whose lines went before this rule: its certificate was issued in the original.
    addSavedDeed(data.db(), Deed());
    // Sequence 1 of the same deed: certificate 7 on its header, no lines.
    const Deed version = Deed().withSec(1);
    addHeader(data.db(), version,
        { { "PCabFecha", *Date::fromYmd(2024, 9, 3) }, { "PCabNroCons", L(7) },
            { "PCabAnoCons", I(2024) } });
    // A deed without certificate is deleted as before.
    const Deed plain = Deed().withNro(101);
    addHeader(data.db(), plain, { { "PCabFecha", *Date::fromYmd(2024, 9, 3) } });
    // A deed with one line not perceived and no certificate.
    addLine(data.db(), plain, 1, "0.00", "N");

    frame.messages().answer(Answer::Yes).answer(Answer::Yes);
    // Grabar on a version with a certificate and no lines asks to leave it without effect, then
    // tells that no operations are stored.
    openModify(version, [](WMODFICAPERCEPCION &p) { click(&p, "Grabo"); });
    EXPECT_EQ(frame.messages().texts(),
        (QStringList { "La Escritura no tiene Operaciones y tiene Constancia. Esta por dejar Sin "
                       "Efecto la Escritura!. Confirma?",
            "No tiene Operaciones Grabadas!" }));
    // The version is annulled, and certificate 7 too, whose CONSTANCIA row was stored with
    // sequence 0.
    EXPECT_EQ(headerField(data.db(), version, "PCabAnula").toText(), "S");
    EXPECT_EQ(field(data.db(), "CONSTANCIA", "ICONSTANCIA", { "S-1", I(2024), L(7) }, "ConstaAnu")
                  .toInt64(),
        1);

    frame.messages().clear();
    frame.messages().answer(Answer::Yes).answer(Answer::Yes);
    // Deleting the line asks twice, and Grabar then finds no lines and removes the header.
    openModify(plain, [](WMODFICAPERCEPCION &p) {
        p.operations()->setCurrentRow(0);
        FrameFixture::settle();
        click(&p, "qvBtn71");
        EXPECT_EQ(text(&p, "edtQVVXcant"), "0");
        click(&p, "Grabo");
    });
    EXPECT_EQ(frame.messages().texts(),
        (QStringList { "Esta seguro de Borrar Operación?", "Desea Borrar esta Operación?",
            "No tiene Operaciones Grabadas!" }));
    EXPECT_FALSE(hasHeader(data.db(), plain));
}

TEST_F(DeedPanels, SinEfectoInARectificationAnnulsTheCertificateOfTheOriginal)
{
    addSavedDeed(data.db(), Deed());
    // Sequence 2 shares certificate 7 with the sequence 0 deed.
    const Deed version = Deed().withSec(2);
    addHeader(data.db(), version,
        { { "PCabFecha", *Date::fromYmd(2024, 9, 3) }, { "PCabNroCons", L(7) },
            { "PCabAnoCons", I(2024) } });
    addLine(data.db(), version, 1, "10.00");
    frame.messages().answer(Answer::Yes);
    openModify(version, [](WMODFICAPERCEPCION &p) { click(&p, "qvBtn77"); });
    // Only the version is annulled; sequence 0 keeps its empty mark while the shared certificate
    // is annulled.
    EXPECT_EQ(headerField(data.db(), version, "PCabAnula").toText(), "S");
    EXPECT_EQ(headerField(data.db(), Deed(), "PCabAnula").toText(), "");
    EXPECT_EQ(field(data.db(), "CONSTANCIA", "ICONSTANCIA", { "S-1", I(2024), L(7) }, "ConstaAnu")
                  .toInt64(),
        1);
}

// Presses a button as the mouse does: the focus moves to it first, so the field left runs its
// checks.
void press(QWidget *panel, const char *name)
{
    QPushButton *b = child<QPushButton>(panel, name);
    ASSERT_TRUE(b);
    b->setFocus(Qt::MouseFocusReason);
    // Lets the focus change run the left field's checks before the click.
    FrameFixture::settle();
    b->click();
    FrameFixture::settle();
}

TEST_F(DeedPanels, TheModifyPanelShowsAndKeepsTheStoredHeader)
{
    addSavedDeed(data.db(), Deed());
    // The header rows as text, to compare whole after saving.
    const QStringList stored = rowsOf(data.db(), "PERCABE");
    // Qt delivers focus events only inside the active window, and press relies on them.
    frame.main().activateWindow();
    FrameFixture::settle();
    openModify(Deed(), [](WMODFICAPERCEPCION &p) {
        EXPECT_EQ(text(&p, "edtQVVPcabfecha"), "03/09/2024");
        EXPECT_EQ(child<QComboBox>(&p, "dynQVVPcabpadnro")->currentText(), "GOMEZ ANA");
        // Looked at and pressed around, then saved.
        press(&p, "Btn_refresh");
        // Visualizar with no line selected, then the date is checked again for change.
        press(&p, "qvBtn72");
        EXPECT_EQ(text(&p, "edtQVVPcabfecha"), "03/09/2024");
        press(&p, "Grabo");
    });
    EXPECT_EQ(frame.messages().texts(), QStringList {});
    // Grabar rewrites an identical header, including PCabFecGraba and the certificate fields.
    EXPECT_EQ(rowsOf(data.db(), "PERCABE"), stored);
}

TEST_F(DeedPanels, AFailedSaveSaysWhyAndStaysOpenWithNothingSaved)
{
    pending = { { 11, "100.00", "S" } };
    openNew([this](WNUEVAPERCEPCION &p) {
        setDate(p, "02/09/2024");
        // Agregar writes the header with its line before the save is tried.
        click(&p, "qvBtn70");
        // The certificate cannot be recorded: the header's save goes with it.
        ASSERT_TRUE(data.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON CONSTANCIA "
                                      "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
        // Taken after Agregar, so the comparison covers only what Grabar changes.
        const QStringList before = snapshot(data.db());
        press(&p, "Grabo");
        ASSERT_EQ(frame.messages().texts().size(), 1);
        EXPECT_TRUE(frame.messages().texts().value(0).contains("forced failure"));
        EXPECT_NE(Panel::openedInstance<WNUEVAPERCEPCION>(), nullptr);
        EXPECT_EQ(snapshot(data.db()), before);
        // The panel still holds its deed as unsaved, which lets a second Grabar go through.
        EXPECT_TRUE(p.entry().hasUnsavedDeed());

        // Once the cause is gone, Grabar again saves the deed with its certificate.
        ASSERT_TRUE(data.db().execute("DROP TRIGGER refuse"));
        frame.messages().clear();
        press(&p, "Grabo");
        EXPECT_EQ(frame.messages().texts(), QStringList {});
    });
    const Deed deed = Deed().withNro(1501);
    EXPECT_EQ(headerField(data.db(), deed, "PCabFecha").toDate(), *Date::fromYmd(2024, 9, 2));
    // The failed attempt used up no number: the certificate is still 41.
    EXPECT_EQ(headerField(data.db(), deed, "PCabNroCons").toInt64(), 41);
    EXPECT_EQ(samples::count(data.db(), "CONSTANCIA"), 1);
}

TEST_F(DeedPanels, TheModifyPanelGivesAPerceivedDeedItsMissingCertificate)
{
    // A deed of an older file: perceived, saved, and without certificate.
    addSavedDeed(data.db(), Deed());
    // Every header loses its certificate numbers and every CONSTANCIA row goes, leaving a
    // perceived deed with none.
    ASSERT_TRUE(data.db().execute("UPDATE PERCABE SET PCabNroCons = 0, PCabAnoCons = 0"));
    ASSERT_TRUE(data.db().execute("DELETE FROM CONSTANCIA"));
    // A deed with nothing perceived, which gains a perceived line here.
    const Deed unperceived = Deed().withNro(101);
    addHeader(data.db(), unperceived, { { "PCabFecha", *Date::fromYmd(2024, 9, 4) } });
    addLine(data.db(), unperceived, 1, "30.00", "N");

    // Saving the perceived deed issues certificate 41, MAESTRO's 40 plus one with no CONSTANCIA
    // rows left.
    openModify(Deed(), [](WMODFICAPERCEPCION &p) { press(&p, "Grabo"); });
    EXPECT_EQ(headerField(data.db(), Deed(), "PCabNroCons").toInt64(), 41);
    EXPECT_EQ(headerField(data.db(), Deed(), "PCabAnoCons").toInt64(), 2024);

    // Saved while nothing is perceived it gets none; once a perceived line is added it does.
    openModify(unperceived, [](WMODFICAPERCEPCION &p) { press(&p, "Grabo"); });
    // A deed whose lines are all marked N gets no certificate on save.
    EXPECT_EQ(headerField(data.db(), unperceived, "PCabAnoCons").toInt64(), 0);
    // A perceived line of 5.00 for the unperceived deed's next Agregar.
    pending = { { 12, "5.00", "S" } };
    openModify(unperceived, [](WMODFICAPERCEPCION &p) {
        press(&p, "qvBtn70");
        EXPECT_EQ(text(&p, "edtQVVXtotal"), "5.00");
        press(&p, "Grabo");
    });
    // Once it has a perceived line the deed gets the next certificate, 42.
    EXPECT_EQ(headerField(data.db(), unperceived, "PCabNroCons").toInt64(), 42);
    EXPECT_EQ(samples::count(data.db(), "CONSTANCIA"), 2);

    // A deed that has its certificate keeps it, without a word.
    openModify(unperceived, [](WMODFICAPERCEPCION &p) { press(&p, "Grabo"); });
    EXPECT_EQ(samples::count(data.db(), "CONSTANCIA"), 2);
    EXPECT_EQ(frame.messages().texts(), QStringList {});

    // A deed without effect gets none.
    const Deed annulled = Deed().withNro(102);
    addHeader(
        data.db(), annulled, { { "PCabFecha", *Date::fromYmd(2024, 9, 4) }, { "PCabAnula", "S" } });
    addLine(data.db(), annulled, 1, "8.00");
    openModify(annulled, [](WMODFICAPERCEPCION &p) { press(&p, "Grabo"); });
    // An annulled deed gets no certificate even though it has a line.
    EXPECT_EQ(headerField(data.db(), annulled, "PCabAnoCons").toInt64(), 0);
    EXPECT_EQ(samples::count(data.db(), "CONSTANCIA"), 2);
}

TEST_F(DeedPanels, TheNameReminderShowsOnlyWhileABaseWaitsForItsTaxpayer)
{
    // The first line has a base of 5000.00 and needs a taxpayer; the second has none.
    pending = { { 12, "25.50", "S", "5000.00" }, { 11, "10.00", "S" } };
    frame.messages().answer(Answer::Yes);
    openNew([this](WNUEVAPERCEPCION &p) {
        auto *reminder = child<QLabel>(&p, "Titu1");
        setDate(p, "02/09/2024");
        // With a date and no line nothing waits for a taxpayer yet.
        EXPECT_FALSE(reminder->isVisible());
        click(&p, "qvBtn70");
        // The line with a base shows the reminder.
        EXPECT_TRUE(reminder->isVisible());
        // Picked in the roll list.
        auto *roll = child<QComboBox>(&p, "dynQVVPcabpadnro");
        roll->setCurrentIndex(roll->findText("GOMEZ ANA"));
        emit roll->activated(roll->currentIndex());
        FrameFixture::settle();
        EXPECT_EQ(text(&p, "edtQVVPcabpadcuit"), "27111111150");
        // Picking the taxpayer fills the CUIT and hides the reminder.
        EXPECT_FALSE(reminder->isVisible());
        // Another line, a reload: the taxpayer stays chosen and the reminder away.
        click(&p, "qvBtn70");
        EXPECT_EQ(text(&p, "edtQVVXcant"), "2");
        EXPECT_FALSE(reminder->isVisible());
        // Without the line that has a base no taxpayer is needed.
        p.operations()->setCurrentRow(0);
        FrameFixture::settle();
        click(&p, "qvBtn71");
        EXPECT_EQ(text(&p, "edtQVVXcant"), "1");
        EXPECT_FALSE(reminder->isVisible());
        p.closePanel();
    });
}

TEST_F(DeedPanels, TheModifyPanelAddsToItsDeedDeletesAndViewsLines)
{
    // A stored deed with a date and no lines.
    addHeader(data.db(), Deed(), { { "PCabFecha", *Date::fromYmd(2024, 9, 3) } });
    pending = { { 11, "10.00", "S" }, { 12, "5.00", "S" } };
    frame.messages().answer(Answer::Yes);
    openModify(Deed(), [this](WMODFICAPERCEPCION &p) {
        // Visualizar on no line opens the view with line 0 in this panel.
        click(&p, "qvBtn72");
        click(&p, "qvBtn70");
        click(&p, "qvBtn70");
        EXPECT_EQ(text(&p, "edtQVVXcant"), "2");
        // Row 1 is the second added line, number 2, which the view opener then receives.
        p.operations()->setCurrentRow(1);
        click(&p, "qvBtn72");
        // Deleting it leaves the first line: count 1, total 10.00.
        click(&p, "qvBtn71");
        EXPECT_EQ(text(&p, "edtQVVXcant"), "1");
        EXPECT_EQ(text(&p, "edtQVVXtotal"), "10.00");
        click(&p, "Btn_cancel");
    });
    EXPECT_EQ(viewed, (QList<qint32> { 0, 2 }));
    // Btn_cancel leaves the header stored, and its count already reflects the deletion.
    EXPECT_EQ(samples::count(data.db(), "PERCABE"), 1);
    EXPECT_EQ(headerField(data.db(), Deed(), "PCabCantOper").toInt64(), 1);
}

} // namespace

namespace {

// Types into a field of the panel as the user does and moves on to the next control.
void typeInto(QWidget *panel, const char *name, const QString &text, const char *next)
{
    QLineEdit *e = child<QLineEdit>(panel, name);
    // TabFocusReason makes the focus arrive as a tab would.
    e->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Selected first so the keys replace the box's text instead of adding to it.
    e->selectAll();
    QTest::keyClicks(e, text);
    // Moving on runs the field's leave checks, which fill the fields that depend on it.
    child<QWidget>(panel, next)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

TEST_F(DeedPanels, AgregarRecordsAnOperationThroughOperationEntry)
{
    // Operation 1 with the rate 0.01 in OperaAlic2017, which entry looks up when its code is
    // typed.
    insert(data.db(), "OPERA",
        { { "OperaNro", I(1) }, { "OperaDescrip", "COMPRAVENTA" }, { "OperaCalculo", "PRECIO" },
            { "OperaTipo", I(1) }, { "OperaInmue", I(0) },
            { "OperaAlic2017", *Currency::fromText("0.01") } });
    // With the real panels registered, Agregar opens operation entry, which the steps below fill
    // in; `pending` stays empty.
    deeds::registerPanels();
    frame.main().activateWindow();
    QApplication::processEvents();
    openNew([this](WNUEVAPERCEPCION &p) {
        setDate(p, "02/09/2024");
        FrameFixture::whenOpen<WNUEVAOPERA>([](WNUEVAOPERA &op) {
            // Operation entry receives the deed's date and its proposed number 1501.
            EXPECT_EQ(op.params.PCabFecha, *Date::fromYmd(2024, 9, 2));
            EXPECT_EQ(op.params.deed.PCabEsNro, 1501);
            typeInto(&op, "edtQVVOperanro", "1", "edtQVVOperacalculo");
            // The focus passes through the province combo as a tab would on its way to the install
            // date.
            child<QWidget>(&op, "cmbQVVPdetprovin")->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            typeInto(&op, "edtQVVPdetfecinst", "01/09/2024", "edtQVVPdetvalfis");
            typeInto(&op, "edtQVVPdetvalfis", "500", "cmbQVVPdetsujeto");
            // Saving in operation entry opens the perceive panel, whose Grabo is clicked; it is
            // queued first because operation entry's Grabo waits for it.
            FrameFixture::whenOpen<WPERCIBE>([](WPERCIBE &answer) { click(&answer, "Grabo"); });
            click(&op, "Grabo");
        });
        click(&p, "qvBtn70");
        EXPECT_EQ(Panel::openedInstance<WNUEVAOPERA>(), nullptr);
        EXPECT_EQ(text(&p, "edtQVVXcant"), "1");
        EXPECT_EQ(p.operations()->value(0, deed_lines::CodeCol).toInt64(), 1);
        // With a single line, the deed's total equals that line's stamp tax column.
        EXPECT_EQ(p.entry().totals.Xtotal,
            p.operations()->value(0, deed_lines::StampTaxCol).toCurrency());
        EXPECT_NE(text(&p, "edtQVVXtotal"), "0.00");
        p.closePanel();
    });
    // Closing the new deed discarded it with its line.
    EXPECT_EQ(samples::count(data.db(), "PERDETA"), 0);
}

// Runs the step if the parcels panel opens while the context (operation entry) lives.
void onParcels(QObject *context, std::function<void(WPARTIDAINMOBILIARIA &)> step)
{
    // Parented to the operation entry panel, so the timer dies with it; it polls every 10 ms and
    // stops at the first hit, so the step runs once.
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step] {
        if (auto *parcels = Panel::openedInstance<WPARTIDAINMOBILIARIA>()) {
            poll->stop();
            step(*parcels);
        }
    });
    poll->start(10);
}

TEST_F(DeedPanels, ASecondRealEstateOperationTakesTheDeedsParcelsOnlyWhenTheClerkSaysSo)
{
    // Three real estate operations, each with OperaInmue set.
    for (int code : { 93, 2, 12 })
        insert(data.db(), "OPERA",
            { { "OperaNro", I(code) }, { "OperaDescrip", QStringLiteral("INMUEBLE %1").arg(code) },
                { "OperaTipo", I(1) }, { "OperaInmue", I(1) },
                { "OperaAlic2017", *Currency::fromText("0.01") } });
    const Deed d;
    addHeader(data.db(), d, { { "PCabFecha", *Date::fromYmd(2024, 9, 2) } });
    // One parcel set for the deed, number 1, with two lines of 1000 and 250.5, which total
    // 1250.50.
    insert(data.db(), "PERPADRON", d.key() + Row { { "PPadNro", I(1) } });
    for (const auto &[line, amount] : { std::pair { 1, "1000" }, std::pair { 2, "250.5" } })
        insert(data.db(), "PERPADRON1",
            d.key()
                + Row { { "PPadNro", I(1) }, { "PPadLin", I(line) },
                    { "PPadImporte", *Currency::fromText(QString::fromLatin1(amount)) },
                    { "PPadTInmue", "U" } });
    deeds::registerPanels();
    frame.main().activateWindow();
    QApplication::processEvents();

    const QString question = QStringLiteral(
        "Las Partidas Inmobiliarias de la Escritura ya están tomadas por la Operación 93!. "
        "Toma su Importe Total 1250.50 como Valuación Fiscal?");
    struct Entry
    {
        const char *code;
        std::optional<Answer> answer; // to the question, when it is to be asked
        const char *typed; // the valuation typed, or nullptr
        const char *shownValuation;
    };
    // Code 93 lists the parcels; code 2 is asked and told Yes and takes 1250.50 read-only; code 12
    // is asked and told No and has 300 typed into a box that shows 0.00.
    const Entry entries[] = {
        { "93", std::nullopt, nullptr, "1250.50" }, // the parcels panel lists them
        { "2", Answer::Yes, nullptr, "1250.50" },
        { "12", Answer::No, "300", "0.00" },
    };
    QStringList listedFor, asked;
    openModify(d, [&](WMODFICAPERCEPCION &p) {
        for (const Entry &en : entries) {
            SCOPED_TRACE(en.code);
            frame.messages().clear();
            // An answer is queued only when the question is expected.
            if (en.answer)
                frame.messages().answer(*en.answer);
            FrameFixture::whileOpen<WNUEVAOPERA>([&](WNUEVAOPERA &op) {
                // Set up before the code is typed, because leaving the code field is what opens
                // the parcels panel.
                onParcels(&op, [&](WPARTIDAINMOBILIARIA &parcels) {
                    listedFor << QString::fromLatin1(en.code) + QStringLiteral(":")
                            + text(&parcels, "edtQVVXtotal");
                    click(&parcels, "qvBtn43");
                });
                // Leaving the code field runs its checks: the parcels panel or the shared-parcels
                // question, depending on the entry.
                typeInto(&op, "edtQVVOperanro", en.code, "edtQVVOperacalculo");
                asked << frame.messages().texts();
                QLineEdit *valuation = child<QLineEdit>(&op, "edtQVVPdetvalfis");
                EXPECT_EQ(valuation->text(), QString::fromLatin1(en.shownValuation));
                // The valuation is read-only exactly when it comes from the parcels.
                EXPECT_EQ(valuation->isReadOnly(), en.typed == nullptr);
                child<QWidget>(&op, "cmbQVVPdetprovin")->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                typeInto(&op, "edtQVVPdetfecinst", "02/09/2024", "edtQVVPdetvalfis");
                if (en.typed)
                    typeInto(&op, "edtQVVPdetvalfis", en.typed, "cmbQVVPdetsujeto");
                // The perceive panel opens on operation entry's Grabo, so it is queued first.
                FrameFixture::whenOpen<WPERCIBE>([](WPERCIBE &answer) { click(&answer, "Grabo"); });
                click(&op, "Grabo");
            });
            // Agregar must return with operation entry closed before the next entry starts.
            click(&p, "qvBtn70");
            EXPECT_EQ(Panel::openedInstance<WNUEVAOPERA>(), nullptr);
        }
        EXPECT_EQ(text(&p, "edtQVVXcant"), "3");
        p.closePanel();
    });
    // Listed for the operation that recorded them, asked about by the others and listed again
    // for the one that took them, to be seen and corrected.
    EXPECT_EQ(listedFor, (QStringList { "93:1250.50", "2:1250.50" }));
    EXPECT_EQ(asked, (QStringList { question, question }));
    EXPECT_EQ(
        code_gate::sharedParcelsQuestion(93, *Currency::fromText("1250.5"), "Valuación Fiscal"),
        question);

    QMap<qint64, std::pair<Currency, Currency>> stored; // code: valuation, base
    QMap<qint64, qint64> standing; // code: whether the line stands on the parcels
    db::TableCursor lines(data.db(), "PERDETA", "IPERDETA", true);
    ASSERT_TRUE(lines.open());
    for (; !lines.eof(); lines.moveNext()) {
        stored[lines.number("PDetOperaNro")]
            = { lines.currency("PDetValFis"), lines.currency("PDetBImp") };
        standing[lines.number("PDetOperaNro")] = lines.number("PDetPartidas");
    }
    // Codes 93 and 2 stand on the parcels; 12 was told No and does not.
    EXPECT_EQ(standing, (QMap<qint64, qint64> { { 93, 1 }, { 2, 1 }, { 12, 0 } }));
    const Currency parcelsTotal = *Currency::fromText("1250.5");
    // 625.25 is 1250.50 / 2, 1000.40 is 1250.50 × 0.8, and 150 for code 12 is 300 / 2.
    EXPECT_EQ(stored.value(93), std::pair(parcelsTotal, *Currency::fromText("625.25")));
    EXPECT_EQ(stored.value(2), std::pair(parcelsTotal, *Currency::fromText("1000.4")));
    EXPECT_EQ(stored.value(12), std::pair(Currency::fromInt(300), Currency::fromInt(150)));
    // The deed keeps its one set, recorded for the operation that listed it.
    EXPECT_EQ(samples::count(data.db(), "PERPADRON"), 1);
    EXPECT_EQ(samples::count(data.db(), "PERPADRON1"), 2);
    // The parcel set stays recorded for operation 93, the one that listed it.
    EXPECT_EQ(field(data.db(), "PERPADRON", "IPERPADRON",
                  QList<Variant> { Variant::integer(1) } + d.keyValues(), "PPadOperaNro")
                  .toInt64(),
        93);
}

TEST_F(DeedPanels, ATotalBeyondTheRangeIsToldNeverShownAsAnAmountAndNotSaved)
{
    const Deed d = Deed().withNro(77);
    // The stored header says total 1 and count 2, which the reload will not match.
    addHeader(data.db(), d,
        { { "PCabFecha", *Date::fromYmd(2024, 9, 2) }, { "PCabTotalSel", Currency::fromInt(1) },
            { "PCabCantOper", I(2) } });
    for (int line : { 1, 2 })
        addLine(data.db(), d, line, "500000000000000");
    QString totalShown;
    QStringList toldAtOpening, toldAtSave;
    openModify(d, [&](WMODFICAPERCEPCION &p) {
        toldAtOpening = frame.messages().texts();
        frame.messages().clear();
        // The total shown after the warning at opening.
        totalShown = text(&p, "edtQVVXtotal");
        click(&p, "Grabo");
        toldAtSave = frame.messages().texts();
        p.closePanel();
    });
    EXPECT_EQ(toldAtOpening,
        QStringList { "El Total Sellado excede el rango de los importes: la escritura no se "
                      "puede grabar así." });
    // A word, never a number a reader could take for the amount.
    EXPECT_FALSE(totalShown.contains(QRegularExpression("[0-9]"))) << totalShown.toStdString();
    ASSERT_EQ(toldAtSave.size(), 1) << toldAtSave.join('|').toStdString();
    EXPECT_TRUE(toldAtSave[0].contains("El valor excede el rango de los importes."));
    // The refused save leaves the stored total at 1.
    EXPECT_EQ(headerField(data.db(), d, "PCabTotalSel").toCurrency(), Currency::fromInt(1));
}

} // namespace

namespace {

// Where the operations grid stands: every shown column inside the grid's width, nothing to
// scroll sideways, the code in the first place.
void expectOperationsFit(DeedPanel &p)
{
    DataGrid *grid = p.operations()->grid();
    QApplication::processEvents();
    const int viewport = grid->viewport()->width();
    // The room a cell keeps on either side of its text, and the grid line.
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 1;
    int shown = 0;
    // Each shown column must start at or after 0 and end inside the viewport.
    for (int c = 0; c < p.operations()->columns().size(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        ++shown;
        const int left = grid->columnViewportPosition(c);
        EXPECT_GE(left, 0) << grid->columnCaption(c).toStdString();
        EXPECT_LE(left + grid->columnWidth(c), viewport) << grid->columnCaption(c).toStdString();
        // The amounts, dates and flags whole; only the description may be cut.
        if (c == deed_lines::DescriptionCol)
            continue;
        // Each widest text the column may hold must fit with the margin.
        for (const QString &t : PanelGrid::widestTexts(p.operations()->columns()[c])) {
            EXPECT_LE(
                QFontMetricsF(grid->font()).horizontalAdvance(t) + margin, grid->columnWidth(c))
                << grid->columnCaption(c).toStdString();
        }
    }
    // Nine columns are visible.
    EXPECT_EQ(shown, 9);
    // Enough of the description to tell the operations apart.
    EXPECT_GE(grid->columnWidth(deed_lines::DescriptionCol),
        grid->fontMetrics().horizontalAdvance(QStringLiteral("COMPRAVENTA DE INMUEBLES")));
    // A maximum of 0 means the grid cannot scroll sideways, and the code column starts at the left
    // edge.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid->columnViewportPosition(deed_lines::CodeCol), 0);
}

} // namespace

TEST_F(DeedPanels, TheOperationsFitTheGridAndStayInPlaceAfterBorrar)
{
    const Deed d;
    addHeader(data.db(), d, { { "PCabFecha", *Date::fromYmd(2024, 9, 3) } });
    // Three lines with the widest amounts, the longest description and code 9999, to test the
    // column widths.
    for (int n = 1; n <= 3; ++n)
        insert(data.db(), "PERDETA",
            d.key()
                + Row { { "PDetNro", L(n) }, { "PDetOperaNro", I(9999) },
                    { "PDetOperaDesc",
                        QStringLiteral("COMPRAVENTA DE INMUEBLES Y CESION DE DERECHOS %1").arg(n) },
                    { "PDetImpSel", *Currency::fromText("9999999.99") },
                    { "PDetBImp", *Currency::fromText("99999999.99") },
                    { "PDetImpCalc", *Currency::fromText("9999999.99") },
                    { "PDetAlic", *Currency::fromText("1.5") },
                    { "PDetFecInst", *Date::fromYmd(2024, 9, 2) }, { "PDetPercibe", "S" },
                    { "PDetAnula", I(0) } });
    // Yes to the delete question.
    frame.messages().answer(Answer::Yes);
    openModify(d, [](WMODFICAPERCEPCION &p) {
        expectOperationsFit(p);
        // The clerk stands on the description of the last line and deletes it.
        DataGrid *grid = p.operations()->grid();
        // The current cell is on the last line's description, the widest column, so deleting from
        // there must not leave the grid scrolled.
        grid->setCurrentCell(2, deed_lines::DescriptionCol);
        click(&p, "qvBtn71");
        EXPECT_EQ(p.operations()->rowCount(), 2);
        // After the delete the columns still fit and the code stays first.
        expectOperationsFit(p);
        click(&p, "Btn_cancel");
    });

    // The new deed's grid is the same.
    pending = { { 11, "10.00", "S" } };
    openNew([this](WNUEVAPERCEPCION &p) {
        // A new deed with one line must lay its grid out the same way.
        setDate(p, QStringLiteral("02/09/2024"));
        click(&p, "qvBtn70");
        EXPECT_EQ(p.operations()->rowCount(), 1);
        expectOperationsFit(p);
    });
}
