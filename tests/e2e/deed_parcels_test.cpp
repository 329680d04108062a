// A deed's parcels at the desk, through the real panels on a real database file: a deed of a
// month with two real-estate operations on the same parcels, rectified; in the rectification's
// copy a parcel is corrected from a real-estate line and every line standing on the parcels
// follows, or a line declines the parcels and they are never recorded with it; the month's
// original stays as it was presented.
#include "agents/wpadron.h"
#include "clerk_steps.h"
#include "declarations/pactualdeclara_mod.h"
#include "declarations/pgenerarectif_mod.h"
#include "deeds/deed_lines.h"
#include "deeds/deed_panel.h"
#include "frame/panelgrid.h"
#include "operations/deed_parcels.h"
#include "operations/wcargapadron.h"
#include "operations/wnuevaopera.h"
#include "operations/wpartidainmobiliaria.h"
#include "operations/wpercibe.h"
#include "presentation/all_panels.h"
#include "presentation/pgeneraarchivo_mod.h"
#include "support/deed_rows.h"
#include "support/frame_fixture.h"
#include "support/sample_rows.h"
#include "support/test_database.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace clerk_steps;
using namespace deed_rows;
using messages::Answer;

namespace {

const QString Agent = QStringLiteral("S-1");

Currency C(const char *text)
{
    return *Currency::fromText(QString::fromLatin1(text));
}

// The instrument of the operation on the panel, then Grabar with the tax perceived.
void instrumentAndSave(WNUEVAOPERA &op)
{
    child<QWidget>(&op, "cmbQVVPdetprovin")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    type(&op, "edtQVVPdetfecinst", "09/11/2026", "cmbQVVPdetsujeto");
    inside<WPERCIBE>([](WPERCIBE &answer) { click(&answer, "Grabo"); });
    click(&op, "Grabo");
}

// A stored operation line of a deed version, by its code.
struct Stored
{
    Currency valuation, base, tax, rate, calculated;
    qint64 stands = 0;

    bool operator==(const Stored &) const = default;
};

void PrintTo(const Stored &s, std::ostream *os)
{
    *os << "valuation " << s.valuation.toText().toStdString() << ", base "
        << s.base.toText().toStdString() << ", rate " << s.rate.toText().toStdString()
        << ", calculated " << s.calculated.toText().toStdString() << ", tax "
        << s.tax.toText().toStdString() << ", stands " << s.stands;
}

class DeedParcels : public ::testing::Test
{
protected:
    const Deed original { Agent, "A", 101, 2026 };
    const Deed copy = original.withSec(1);

    void SetUp() override
    {
        presentation::registerAllPanels();
        frame.main().activateWindow();
        QApplication::processEvents();
        insert(data.db(), "MAESTRO",
            { { "MaeAgente", Agent }, { "MaeNombre", "PEREZ JUAN" }, { "MaeEscAno", I(2026) },
                { "MaeEscNro", L(100) }, { "MaeConsAno", I(2026) }, { "MaeConsNro", L(40) } });
        insert(data.db(), "PADRON",
            { { "PadronNro", I(15) }, { "MaeAgente", Agent }, { "PadronNomCont", "GOMEZ ANA" },
                { "PadronCuitCont", Currency::fromInt(27111111150LL) } });
        for (const auto &[code, name] :
            { std::pair { 1, "COMPRAVENTA DE INMUEBLES" }, std::pair { 2, "DONACION DE INMUEBLES" },
                std::pair { 17, "PERMUTA DE INMUEBLES" } })
            insert(data.db(), "OPERA",
                { { "OperaNro", I(code) }, { "OperaDescrip", name }, { "OperaTipo", I(1) },
                    { "OperaInmue", I(1) }, { "OperaAlic2017", C("0.02") } });
        insert(data.db(), "DECLARA",
            { { "MaeAgente", Agent }, { "DecAno", I(2026) }, { "DecMes", I(11) },
                { "DecSec", I(0) }, { "DecPeriodo", "2026/11-0" }, { "DecPeriNro", L(2026110) } });
    }

    QStringList shown()
    {
        QStringList t = frame.messages().texts();
        frame.messages().clear();
        return t;
    }

    // The month's deed A-101: code 1 on two parcels (100000.00 and 50000.00), code 2 (or the
    // code given) taking their total when asked; saved with its taxpayer and certificate. Then
    // the month's rectification, which copies it.
    void recordAndRectify(int second = 2)
    {
        inside<WNUEVAPERCEPCION>([this, second](WNUEVAPERCEPCION &deed) {
            type(&deed, "edtQVVPcabfecha", "10/11/2026", "qvBtn70");
            inside<WNUEVAOPERA>([this](WNUEVAOPERA &op) {
                inside<WPARTIDAINMOBILIARIA>([](WPARTIDAINMOBILIARIA &parcels) {
                    enterParcel(parcels, "100000");
                    enterParcel(parcels, "50000");
                    click(&parcels, "qvBtn43");
                });
                type(&op, "edtQVVOperanro", "1", "cmbQVVPdetprovin");
                EXPECT_EQ(text(&op, "edtQVVPdetvalfis"), "150000.00");
                instrumentAndSave(op);
                EXPECT_EQ(shown(), QStringList {});
            });
            click(&deed, "qvBtn70");
            frame.messages().answer(Answer::Yes);
            inside<WNUEVAOPERA>([this, second](WNUEVAOPERA &op) {
                inside<WPARTIDAINMOBILIARIA>(
                    [](WPARTIDAINMOBILIARIA &parcels) { click(&parcels, "qvBtn43"); });
                type(&op, "edtQVVOperanro", QString::number(second), "cmbQVVPdetprovin");
                EXPECT_EQ(shown(),
                    QStringList { takenQuestion(
                        1, "150000.00", second == 17 ? "Valor Mayor" : "Valuación Fiscal") });
                EXPECT_EQ(text(&op, "edtQVVPdetimpcalc"), second == 2 ? "2400.00" : "3000.00");
                instrumentAndSave(op);
            });
            click(&deed, "qvBtn70");
            inside<WPADRON>([](WPADRON &roll) { click(&roll, "Btn_seleccionar"); });
            click(&deed, "Btn_bactividad");
            click(&deed, "Grabo");
            EXPECT_EQ(shown(), QStringList {});
        });
        QString agent = Agent;
        qint16 ano = 2026, mes = 11, sec = 0;
        WNUEVAPERCEPCION::QVObjDsp(agent, ano, mes, sec);
        ASSERT_EQ(lineOf(original, 1).valuation, C("150000"));
        ASSERT_EQ(lineOf(original, second).stands, 1);
        ASSERT_EQ(headerField(data.db(), original, "PCabTotalSel").toCurrency(),
            C(second == 2 ? "5100" : "5700"));

        db::DbError error;
        ASSERT_TRUE(PGENERARECTIF_MOD::generate(data.db(),
            declaration_store::declarationKey(Agent, 2026, 11, 1), *Date::fromYmd(2026, 12, 10),
            &error))
            << error.text.toStdString();
        originalRows = rowsOfVersion(0);
        originalFile = presentationFile(0);
        ASSERT_FALSE(originalFile.isEmpty());
    }

    // The rectification's copy in the modify-deed panel; the steps run inside it, then Grabar.
    void modifyCopy(const std::function<void(WMODFICAPERCEPCION &)> &steps)
    {
        inside<WMODFICAPERCEPCION>([&](WMODFICAPERCEPCION &deed) {
            steps(deed);
            click(&deed, "Grabo");
        });
        QString agent = Agent, pro = "A";
        qint16 ano = 2026, bis = 0, sec = 1, decAno = 2026, mes = 11, decSec = 1;
        qint32 nro = 101;
        WMODFICAPERCEPCION::QVObjDsp(agent, ano, bis, nro, pro, sec, decAno, mes, decSec);
    }

    // Borrar on the deed panel's line of that code, confirmed.
    void deleteLineOf(WMODFICAPERCEPCION &deed, int code)
    {
        PanelGrid *lines = deed.operations();
        for (int r = 0; r < lines->rowCount(); ++r) {
            if (lines->value(r, deed_lines::CodeCol).toInt64() != code)
                continue;
            lines->setCurrentRow(r);
            QApplication::processEvents();
            frame.messages().answer(Answer::Yes);
            click(&deed, "qvBtn71");
            EXPECT_EQ(shown(), QStringList { "Esta seguro de Borrar Operación?" });
            return;
        }
        ADD_FAILURE() << "no line of code " << code;
    }

    // Asked for a code whose panel shows the total under the caption.
    static QString takenQuestion(
        int code, const char *total, const char *caption = "Valuación Fiscal")
    {
        return QStringLiteral("Las Partidas Inmobiliarias de la Escritura ya están tomadas por la "
                              "Operación %1!. Toma su Importe Total %2 como %3?")
            .arg(code)
            .arg(QString::fromLatin1(total), QString::fromUtf8(caption));
    }

    // The stored line of the code (the first by number, or the one numbered).
    Stored lineOf(const Deed &d, int code, int number = 0)
    {
        db::Dynaset rows(data.db(),
            "SELECT PDetValFis, PDetBImp, PDetImpSel, PDetAlic, PDetImpCalc, PDetPartidas FROM "
            "PERDETA WHERE MaeAgente = ? AND PCabEsPro = ? AND PCabEsNro = ? AND PCabEsAno = ? AND "
            "PCabEsBis = ? AND PCabEsSec = ? AND PDetOperaNro = ? AND (? = 0 OR PDetNro = ?) "
            "ORDER BY PDetNro",
            d.keyValues() << I(code) << L(number) << L(number));
        EXPECT_TRUE(rows.open());
        if (rows.eof()) {
            ADD_FAILURE() << "no line of code " << code;
            return {};
        }
        return { rows.value(0).toCurrency(), rows.value(1).toCurrency(), rows.value(2).toCurrency(),
            rows.value(3).toCurrency(), rows.value(4).toCurrency(), rows.value(5).toInt64() };
    }

    QStringList rowsOfVersion(int sec)
    {
        QStringList all;
        for (const char *t : { "PERCABE", "PERDETA", "PERPADRON", "PERPADRON1" })
            all << QString::fromLatin1(t)
                << rowsOf(data.db(), t, QStringLiteral("PCabEsSec = %1").arg(sec));
        all << rowsOf(data.db(), "DECLARA", QStringLiteral("DecSec = %1").arg(sec));
        return all;
    }

    QByteArray presentationFile(int sec)
    {
        const auto r = PGENERAARCHIVO_MOD::generate(
            data.db(), Agent, 2026, 11, qint16(sec), Currency(), out.path());
        EXPECT_TRUE(r.written) << r.message.toStdString() << r.error.text.toStdString();
        QFile f(r.path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The file's operation lines (type 8) each with the parcel records that follow it: the
    // operation code, its valuation, the set total and line amounts under it, and those records
    // as written.
    struct FiledLine
    {
        QString code;
        qint64 valuation = 0;
        QList<qint64> setTotals {};
        qint64 lineAmounts = 0;
        QStringList parcels {};
    };
    static QList<FiledLine> filed(const QByteArray &file)
    {
        QList<FiledLine> out;
        for (const QByteArray &line : file.split('\n')) {
            const QString record = QString::fromLatin1(line).trimmed();
            const QStringList f = record.split(QLatin1Char('|'));
            if (f.first() == "8")
                out << FiledLine { f.value(5).trimmed(), f.value(12).trimmed().toLongLong() };
            if ((f.first() != "10" && f.first() != "11") || out.isEmpty())
                continue;
            out.last().parcels << record;
            if (f.first() == "10")
                out.last().setTotals << f.value(3).trimmed().toLongLong();
            else
                out.last().lineAmounts += f.value(13).trimmed().toLongLong();
        }
        return out;
    }

    TestDatabase data;
    FrameFixture frame;
    QTemporaryDir out;
    QStringList originalRows;
    QByteArray originalFile;
};

TEST_F(DeedParcels, ACorrectedParcelIsFollowedByEveryLineThatStandsOnIt)
{
    ASSERT_NO_FATAL_FAILURE(recordAndRectify());
    const QString followQuestion = QStringLiteral(
        "Cambia el Importe Total de las Partidas y con él las Operaciones que lo toman:\n"
        "Operación 2: Valuación Fiscal 160000.00 (era 150000.00), Importe Sellado 2560.00 (era "
        "2400.00)\nGraba las Partidas y las Operaciones?");
    Currency declaredAfterCorrection;
    modifyCopy([&](WMODFICAPERCEPCION &deed) {
        deleteLineOf(deed, 1);
        // Code 1 again: the parcels code 2 stands on are asked about, then listed.
        frame.messages().answer(Answer::Yes);
        inside<WNUEVAOPERA>([&](WNUEVAOPERA &op) {
            inside<WPARTIDAINMOBILIARIA>([&](WPARTIDAINMOBILIARIA &parcels) {
                EXPECT_EQ(shown(), QStringList { takenQuestion(2, "150000.00") });
                EXPECT_EQ(parcels.Xson, 2);
                EXPECT_EQ(text(&parcels, "edtQVVXtotal"), "150000.00");
                // The second parcel was 60000.00.
                parcels.panelGrid()->setCurrentRow(1);
                enterParcel(parcels, "60000", "qvBtn39");
                EXPECT_EQ(text(&parcels, "edtQVVXtotal"), "160000.00");
                // The clerk is told what changes; No stores nothing and keeps the panel.
                frame.messages().answer(Answer::No);
                click(&parcels, "qvBtn43");
                EXPECT_EQ(shown(), QStringList { followQuestion });
                ASSERT_NE(Panel::openedInstance<WPARTIDAINMOBILIARIA>(), nullptr);
                EXPECT_EQ(lineOf(copy, 2).valuation, C("150000"));
                frame.messages().answer(Answer::Yes);
                click(&parcels, "qvBtn43");
                EXPECT_EQ(shown(), QStringList { followQuestion });
                EXPECT_EQ(Panel::openedInstance<WPARTIDAINMOBILIARIA>(), nullptr);
                declaredAfterCorrection = field(data.db(), "DECLARA", "IDECLARA",
                    { Agent, I(2026), I(11), I(1) }, "DecTotalPercibido")
                                              .toCurrency();
            });
            type(&op, "edtQVVOperanro", "1", "cmbQVVPdetprovin");
            EXPECT_EQ(shown(), QStringList {});
            EXPECT_EQ(text(&op, "edtQVVPdetvalfis"), "160000.00");
            EXPECT_EQ(text(&op, "edtQVVPdetimpcalc"), "2880.00");
            instrumentAndSave(op);
            EXPECT_EQ(shown(), QStringList {});
        });
        click(&deed, "qvBtn70");
        EXPECT_EQ(text(&deed, "edtQVVXtotal"), "5440.00");
    });

    // Code 2 followed the parcels in their transaction, with the deed's and declaration's
    // totals; code 1 stands on them too.
    const Stored two = lineOf(copy, 2);
    EXPECT_EQ(two.valuation, C("160000"));
    EXPECT_EQ(two.base, C("128000"));
    EXPECT_EQ(two.tax, C("2560"));
    EXPECT_EQ(declaredAfterCorrection, C("2560"));
    const Stored one = lineOf(copy, 1);
    EXPECT_EQ(one.valuation, C("160000"));
    EXPECT_EQ(one.tax, C("2880"));
    EXPECT_EQ(one.stands, 1);
    EXPECT_EQ(headerField(data.db(), copy, "PCabTotalSel").toCurrency(), C("5440"));
    ASSERT_EQ(PACTUALDECLARA_MOD::Execute(Agent, 2026, 11, 1), PACTUALDECLARA_MOD::Result::Updated);
    EXPECT_EQ(field(data.db(), "DECLARA", "IDECLARA", { Agent, I(2026), I(11), I(1) },
                  "DecTotalPercibido")
                  .toCurrency(),
        C("5440"));

    // The rectification's file writes the parcels under each line, the corrected total being
    // each line's valuation.
    const QList<FiledLine> lines = filed(presentationFile(1));
    ASSERT_EQ(lines.size(), 2);
    for (const FiledLine &l : lines) {
        SCOPED_TRACE(l.code.toStdString());
        EXPECT_EQ(l.valuation, 16000000);
        EXPECT_EQ(l.setTotals, QList<qint64> { 16000000 });
        EXPECT_EQ(l.lineAmounts, 16000000);
    }
    // The month's original is as it was presented.
    EXPECT_EQ(rowsOfVersion(0), originalRows);
    EXPECT_EQ(presentationFile(0), originalFile);
}

// A sale valued on the parcels (code 1) and an exchange whose base is taken as typed (code 17)
// both stand on them; a correction gives each exactly what a fresh line of its code on the new
// total gets.
TEST_F(DeedParcels, EveryFollowerStoresWhatAFreshLineOfItsCodeOnTheNewTotalStores)
{
    ASSERT_NO_FATAL_FAILURE(recordAndRectify(17));
    const QString followQuestion = QStringLiteral(
        "Cambia el Importe Total de las Partidas y con él las Operaciones que lo toman:\n"
        "Operación 1: Valuación Fiscal 160000.00 (era 150000.00), Importe Sellado 2880.00 (era "
        "2700.00)\nOperación 17: Valor Mayor 160000.00 (era 150000.00), Importe Sellado "
        "3200.00 (era 3000.00)\nGraba las Partidas y las Operaciones?");
    const auto declared = [this] {
        return field(
            data.db(), "DECLARA", "IDECLARA", { Agent, I(2026), I(11), I(1) }, "DecTotalPercibido")
            .toCurrency();
    };
    modifyCopy([&](WMODFICAPERCEPCION &deed) {
        // A parcel corrected from a new line of code 1, which is then closed without saving:
        // the correction the stored lines followed stays.
        frame.messages().answer(Answer::Yes).answer(Answer::Yes);
        inside<WNUEVAOPERA>([&](WNUEVAOPERA &op) {
            inside<WPARTIDAINMOBILIARIA>([&](WPARTIDAINMOBILIARIA &parcels) {
                parcels.panelGrid()->setCurrentRow(1);
                enterParcel(parcels, "60000", "qvBtn39");
                click(&parcels, "qvBtn43");
            });
            type(&op, "edtQVVOperanro", "1", "cmbQVVPdetprovin");
            EXPECT_EQ(shown(), (QStringList { takenQuestion(1, "150000.00"), followQuestion }));
            EXPECT_EQ(text(&op, "edtQVVPdetvalfis"), "160000.00");
            click(&op, "Btn_cancel");
        });
        click(&deed, "qvBtn70");
        EXPECT_EQ(headerField(data.db(), copy, "PCabTotalSel").toCurrency(), C("6080"));
        EXPECT_EQ(declared(), C("6080"));
        EXPECT_EQ(text(&deed, "edtQVVXtotal"), "6080.00");

        // A fresh line of each code on the parcels as they now stand.
        for (const char *code : { "1", "17" }) {
            SCOPED_TRACE(code);
            frame.messages().answer(Answer::Yes);
            inside<WNUEVAOPERA>([&](WNUEVAOPERA &op) {
                inside<WPARTIDAINMOBILIARIA>(
                    [](WPARTIDAINMOBILIARIA &parcels) { click(&parcels, "qvBtn43"); });
                type(&op, "edtQVVOperanro", code, "cmbQVVPdetprovin");
                EXPECT_EQ(shown(),
                    QStringList { takenQuestion(1, "160000.00",
                        QByteArray(code) == "17" ? "Valor Mayor" : "Valuación Fiscal") });
                instrumentAndSave(op);
                EXPECT_EQ(shown(), QStringList {});
            });
            click(&deed, "qvBtn70");
        }
        EXPECT_EQ(text(&deed, "edtQVVXtotal"), "12160.00");
    });
    for (const auto &[code, base, tax] :
        { std::tuple { 1, "144000", "2880" }, std::tuple { 17, "160000", "3200" } }) {
        SCOPED_TRACE(code);
        const Stored followed = lineOf(copy, code);
        const Stored fresh = lineOf(copy, code, code == 1 ? 3 : 4);
        EXPECT_EQ(followed, fresh);
        EXPECT_EQ(followed.valuation, C("160000"));
        EXPECT_EQ(followed.base, C(base));
        EXPECT_EQ(followed.rate, C("2"));
        EXPECT_EQ(followed.tax, C(tax));
        EXPECT_EQ(followed.stands, 1);
    }
    EXPECT_EQ(headerField(data.db(), copy, "PCabTotalSel").toCurrency(), C("12160"));
    ASSERT_EQ(PACTUALDECLARA_MOD::Execute(Agent, 2026, 11, 1), PACTUALDECLARA_MOD::Result::Updated);
    EXPECT_EQ(declared(), C("12160"));
    EXPECT_EQ(rowsOfVersion(0), originalRows);
    EXPECT_EQ(presentationFile(0), originalFile);
}

TEST_F(DeedParcels, DeclinedParcelsAreNeverRecordedWithTheLineThatDeclinedThem)
{
    ASSERT_NO_FATAL_FAILURE(recordAndRectify());
    modifyCopy([&](WMODFICAPERCEPCION &deed) {
        deleteLineOf(deed, 1);
        frame.messages().answer(Answer::No);
        inside<WNUEVAOPERA>([&](WNUEVAOPERA &op) {
            type(&op, "edtQVVOperanro", "1", "cmbQVVPdetprovin");
            EXPECT_EQ(shown(), QStringList { takenQuestion(2, "150000.00") });
            EXPECT_EQ(Panel::openedInstance<WPARTIDAINMOBILIARIA>(), nullptr);
            type(&op, "edtQVVPdetvalfis", "200000", "cmbQVVPdetsujeto");
            EXPECT_EQ(text(&op, "edtQVVPdetimpcalc"), "3600.00");
            instrumentAndSave(op);
            EXPECT_EQ(shown(), QStringList {});
        });
        click(&deed, "qvBtn70");
        EXPECT_EQ(lineOf(copy, 1).stands, 0);
        // The file lays the deed's parcels out after each of its lines, the one that declined
        // them too, as the agency reads them.
        const QList<FiledLine> both = filed(presentationFile(1));
        ASSERT_EQ(both.size(), 2);
        EXPECT_EQ(both[0].code, "2");
        EXPECT_EQ(both[0].setTotals, QList<qint64> { 15000000 });
        EXPECT_EQ(both[0].lineAmounts, 15000000);
        EXPECT_EQ(both[1].code, "1");
        EXPECT_EQ(both[1].valuation, 20000000);
        EXPECT_EQ(both[1].parcels, both[0].parcels);

        // The line that took them goes: they go with it, not to the line that declined them.
        deleteLineOf(deed, 2);
    });
    EXPECT_EQ(rowsOf(data.db(), "PERPADRON", "PCabEsSec = 1"), QStringList {});
    EXPECT_EQ(rowsOf(data.db(), "PERPADRON1", "PCabEsSec = 1"), QStringList {});
    const QList<FiledLine> left = filed(presentationFile(1));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].valuation, 20000000);
    EXPECT_TRUE(left[0].setTotals.isEmpty());
    EXPECT_EQ(lineOf(copy, 1).tax, C("3600"));
    EXPECT_EQ(rowsOfVersion(0), originalRows);
    EXPECT_EQ(presentationFile(0), originalFile);
}

TEST_F(DeedParcels, TheReplacedOriginalsParcelsAreOnlyViewed)
{
    ASSERT_NO_FATAL_FAILURE(recordAndRectify());
    // Reached directly (its deed panels refuse to open operation entry), the parcels panel of
    // the original lists its parcels and stores nothing.
    WPartidaParams p;
    p.deed = { Agent, 2026, 0, 101, QStringLiteral("A"), 0 };
    p.OperaNro = 1;
    p.PPadTotal = C("1");
    p.PCabFecha = *Date::fromYmd(2026, 11, 10);
    inside<WPARTIDAINMOBILIARIA>([&](WPARTIDAINMOBILIARIA &parcels) {
        EXPECT_EQ(parcels.Xson, 2);
        parcels.panelGrid()->setCurrentRow(0);
        click(&parcels, "qvBtn40");
        // Told first; nothing that may not be stored is asked.
        click(&parcels, "qvBtn43");
        EXPECT_EQ(shown(),
            QStringList { "Declaración Jurada Rectificada. Trabaje con la DDJJ 2026/11-1. No "
                          "puede Modificar!" });
        ASSERT_NE(Panel::openedInstance<WPARTIDAINMOBILIARIA>(), nullptr);
        frame.messages().answer(Answer::Yes);
        click(&parcels, "qvBtn46");
    });
    WPARTIDAINMOBILIARIA::QVObjDsp(p);
    EXPECT_EQ(p.PPadTotal, C("1"));
    EXPECT_EQ(rowsOfVersion(0), originalRows);
}

} // namespace
