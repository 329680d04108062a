// Opens one operation panel on a sample deed in a fresh database, with some of its fields filled
// in, so that it can be tried by hand or photographed:
//   operation_panels_harness entry|entry9999|entrychange|parcels|parcelline|perceive|view|second
//   [code]
// entrychange enters code 20 for an exempt buyer, then changes the code to 9999 (its messages
// are answered out of sight); "second": the entry of another line on a deed whose parcels a
// stored line of code 5 took.
#include "frame/mainform.h"
#include "frame/qv_disp_mod.h"
#include "operations/deed_parcels.h"
#include "operations/pgrabadatospadron_mod.h"
#include "operations/pgrabadetalle_mod.h"
#include "operations/pgrabainmue_mod.h"
#include "operations/wcargapadron.h"
#include "operations/wnuevaopera.h"
#include "operations/wpartidainmobiliaria.h"
#include "operations/wpercibe.h"
#include "operations/wvisualizaopera.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/record_access.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/in_transaction.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The deed all panels here work on: agent S-1234, year 2017, bis 0, number 1520, protocol A,
// sequence 1.
const operations::DeedKey Deed { QStringLiteral("S-1234"), 2017, 0, 1520, QStringLiteral("A"), 1 };

Currency money(const char *text)
{
    // The result is dereferenced unchecked, so the text must be a number Currency::fromText
    // accepts.
    return *Currency::fromText(QString::fromLatin1(text));
}

void addOpera(db::Database &db, qint16 code, const char *descrip, const char *calc, int inmue,
    const char *rate)
{
    db::TableCursor c(db, "OPERA", "IOPERA");
    c.open();
    record_access::insertRow(c, [&](db::TableCursor &r) {
        // The && chain stops at the first setValue that fails, and insertRow gets false for the
        // row.
        bool ok = r.setValue("OperaNro", Variant::integer(code))
            && r.setValue("OperaDescrip", QString::fromUtf8(descrip))
            && r.setValue("OperaCalculo", QString::fromUtf8(calc))
            && r.setValue("OperaTipo", Variant::integer(1))
            && r.setValue("OperaInmue", Variant::integer(qint16(inmue)));
        // The same rate goes into all four rate columns. ok stays false once any set fails.
        for (const char *f : { "OperaAlic", "OperaAlic2015", "OperaAlic2016", "OperaAlic2017" })
            ok = ok && r.setValue(f, money(rate));
        return ok;
    });
}

// Types into a field as a user does and leaves it with Tab.
template <class T> void fill(const char *name, const QString &text)
{
    // Does nothing when no panel of type T is open or it has no such field. The Tab is a real key
    // press, so the panel handles the field as left the way it does for a user.
    if (T *p = Panel::openedInstance<T>())
        if (auto *e = p->template findChild<QLineEdit *>(QString::fromLatin1(name))) {
            e->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            e->selectAll();
            QTest::keyClicks(e, text);
            QTest::keyClick(e, Qt::Key_Tab);
        }
}

template <class T> void choose(const char *name, int index)
{
    if (T *p = Panel::openedInstance<T>())
        if (auto *list = p->template findChild<QComboBox *>(QString::fromLatin1(name))) {
            list->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            list->setCurrentIndex(index);
            // setCurrentIndex alone does not emit activated, which Qt sends only for a user's
            // choice, so it is emitted here to run the panel's handling of a choice.
            emit list->activated(index);
        }
}

template <class T> void focus(const char *name)
{
    if (T *p = Panel::openedInstance<T>())
        if (auto *w = p->template findChild<QWidget *>(QString::fromLatin1(name)))
            w->setFocus();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("entry");
    // toInt gives 0 for text that is not a number, so a bad code argument becomes code 0.
    const int code = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1;
    qv_stdfu_mod::SetGraphPath(QStringLiteral(KOLVA_GRAPH_DIR "/"));
    TestDatabase tdb;
    addOpera(tdb.db(), 1, "COMPRAVENTA DE INMUEBLES",
        "90% de la valuación fiscal o precio convenido, el mayor", 0, "0.01");
    addOpera(tdb.db(), 5, "HIPOTECAS SOBRE INMUEBLES", "Monto del crédito garantizado", 1, "0.012");
    addOpera(tdb.db(), 9, "USUFRUCTO", "5% de la valuación fiscal por año", 0, "0.01");
    addOpera(tdb.db(), 21, "PODERES GENERALES", "Importe fijo por otorgante", 0, "0");
    addOpera(tdb.db(), 20, "MANDATOS", "Importe fijo por otorgante", 0, "0");
    for (const char *amount : { "45000", "12500.5" }) {
        qint16 set = 0, line = 0;
        PGRABADATOSPADRON_MOD::ParcelLine l;
        l.PPadCert = 778812;
        l.PPadFecReg = *Date::fromYmd(2017, 2, 2);
        l.PPadPadLet = QStringLiteral("C");
        l.PPadPadReg = 2;
        l.PPadPadPad = 445512;
        l.PPadValFis = money(amount);
        // The VIR and the amount are three times the value, so the two lines give 135000 and
        // 37501.5. Their total is the 172501.5 that "second" records.
        l.PPadVIR = money(amount) * 3;
        l.PPadParteInd = money("100");
        l.PPadImporte = money(amount) * 3;
        l.PPadTInmue = QStringLiteral("R");
        test_data::inTransaction([&](db::Database &dbase) {
            return PGRABADATOSPADRON_MOD::storeOn(dbase, Deed, set, l, line);
        });
    }

    MainForm main;
    QV_DISP_MOD::setProgramEnd([&app] { app.quit(); });
    main.resize(1200, 760);
    main.show();
    const Date deedDate = *Date::fromYmd(2017, 3, 1);

    if (what == QLatin1String("second")) {
        // The parcels of the deed are recorded as taken by code 5 for 172501.5, and then a detail
        // line of code 5 with one parcel is stored against them.
        test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
            return PGRABAINMUE_MOD::recordOn(dbase, Deed, 5, money("172501.5"), error);
        });
        PGRABADETALLE_MOD::Line l;
        l.deed = Deed;
        l.OperaNro = 5;
        l.PDetValFis = money("172501.5");
        l.PDetPartidas = 1;
        PGRABADETALLE_MOD::Execute(l);
    }

    // At 200 ms, once the event loop runs, exactly one panel is opened. app.quit follows as soon
    // as that QVObjDsp call returns.
    QTimer::singleShot(200, [&] {
        if (what == QLatin1String("parcels")) {
            WPartidaParams p { Deed, QStringLiteral("HIPOTECAS SOBRE INMUEBLES"), 5, {}, {}, {},
                {} };
            WPARTIDAINMOBILIARIA::QVObjDsp(p);
        } else if (what == QLatin1String("parcelline")) {
            WCargaPadronParams p { Deed, 1, 1, QStringLiteral("UPD"), {}, {} };
            deed_parcels::Stored stored;
            if (deed_parcels::read(Deed, stored) && !stored.parcels.isEmpty())
                p.line = stored.parcels.first().values;
            WCARGAPADRON::QVObjDsp(p);
        } else if (what == QLatin1String("perceive")) {
            // Queued before WPERCIBE opens. Each call looks the panel up again and is skipped if
            // the panel is not open.
            QTimer::singleShot(300, [] {
                if (auto *p = Panel::openedInstance<WPERCIBE>())
                    p->chooseAnswer(QStringLiteral("N"));
                if (auto *p = Panel::openedInstance<WPERCIBE>())
                    p->chooseReason(4);
            });
            WPercibeParams p { 0, {}, 0, 0, 0, {}, money("540") };
            WPERCIBE::QVObjDsp(p);
        } else if (what == QLatin1String("view")) {
            // 540 is 1.2 percent of the 45000 base. The view opens on the line number Execute
            // hands back for the stored line.
            PGRABADETALLE_MOD::Line l;
            l.deed = Deed;
            l.OperaNro = qint16(code);
            l.OperaDescrip = QStringLiteral("Cesión de derechos");
            l.OperaCalculo = QStringLiteral("Precio convenido");
            l.PDetAlic = money("1.2");
            l.PDetBImp = money("45000");
            l.PDetValFis = money("50000");
            l.PDetCantAno = 12;
            l.PDetMasDe = 1;
            l.PDetImpCalc = money("540");
            l.PDetImpSel = money("540");
            l.PDetSujeto = 1;
            l.PDetFecInst = *Date::fromYmd(2017, 2, 20);
            l.PDetProvin = QStringLiteral("S");
            l.PDetPercibe = QStringLiteral("S");
            qint32 number = 0;
            PGRABADETALLE_MOD::Execute(l, &number);
            WVisualizaOperaParams p { Deed, number, deedDate };
            WVISUALIZAOPERA::QVObjDsp(p);
        } else {
            // Only "entrychange" has its messages answered by ScriptedMessages. The object lives
            // until this branch ends, after the entry has been shown.
            std::unique_ptr<ScriptedMessages> quiet;
            if (what == QLatin1String("entrychange"))
                quiet = std::make_unique<ScriptedMessages>();
            // The entry with a code typed and left, then the fields a user fills in, one by one.
            const QList<std::function<void()>> change = {
                [] { fill<WNUEVAOPERA>("edtQVVOperanro", QStringLiteral("20")); },
                [] { focus<WNUEVAOPERA>("cmbQVVPdetprovin"); },
                [] { fill<WNUEVAOPERA>("edtQVVPdetfecinst", QStringLiteral("20/02/2017")); },
                [] { choose<WNUEVAOPERA>("cmbQVVPdetsujeto", 1); },
                [] { fill<WNUEVAOPERA>("edtQVVPdetporexe", QStringLiteral("75")); },
                [] { fill<WNUEVAOPERA>("edtQVVOperanro", QStringLiteral("9999")); },
                [] { fill<WNUEVAOPERA>("edtQVVOperadescrip2", QStringLiteral("CESION")); },
                [] { choose<WNUEVAOPERA>("cmbQVVOperatipo2", 0); },
                [] { fill<WNUEVAOPERA>("edtQVVPdetbimp", QStringLiteral("298170.77")); },
                [] { fill<WNUEVAOPERA>("edtQVVPdetalic2", QStringLiteral("0.75")); },
            };
            const QList<std::function<void()>> entry = {
                [code] { fill<WNUEVAOPERA>("edtQVVOperanro", QString::number(code)); },
                [code] {
                    // Code 9999 gets a description typed in the step where other codes move to the
                    // province list.
                    if (code == 9999)
                        fill<WNUEVAOPERA>("edtQVVOperadescrip2", QStringLiteral("CESION"));
                    else
                        focus<WNUEVAOPERA>("cmbQVVPdetprovin");
                },
                [] { fill<WNUEVAOPERA>("edtQVVPdetfecinst", QStringLiteral("20/02/2017")); },
                [] { fill<WNUEVAOPERA>("edtQVVPdetvalfis", QStringLiteral("50000")); },
                [] { fill<WNUEVAOPERA>("edtQVVPdetcantano", QStringLiteral("12")); },
                [] { fill<WNUEVAOPERA>("edtQVVPdetbimp", QStringLiteral("45000")); },
            };
            const auto &steps = quiet ? change : entry;
            // A second line stops at its question about the parcels.
            const int shown = what == QLatin1String("second") ? 1 : int(steps.size());
            // Step i fires at 400 + 400·i ms, so the ten steps of "change" run from 400 to 4000
            // ms. Each acts on the entry only if it is open.
            for (int i = 0; i < shown; ++i)
                QTimer::singleShot(400 + 400 * i, steps[i]);
            QString agent = Deed.MaeAgente, protocol = Deed.PCabEsPro, inmue;
            operations::DeedKey d = Deed;
            Date date = deedDate;
            WNUEVAOPERA::QVObjDsp(
                agent, d.PCabEsAno, d.PCabEsBis, d.PCabEsNro, protocol, d.PCabEsSec, date, inmue);
        }
        app.quit();
    });
    return app.exec();
}
