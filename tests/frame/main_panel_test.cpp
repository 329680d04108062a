/*
 * Tests the program's main panel, its about panel, the generic about box, menu entries that open
 * other panels through registered openers, the user manual preview and picture loading.
 * writeSistema replaces every row of the SISTEMA table, from which the panels read their version
 * and update date. fieldText reads a named line edit of a panel. Before each test the
 * MainPanelTest fixture points the image path at an empty temporary folder. After each test it
 * removes the openers tests register and resets the URL opener, so no hook reaches the next test.
 * Steps given to FrameFixture::later run once the call that opens a modal panel has started
 * waiting, and must close that panel themselves.
 */
#include "frame/mainform.h"
#include "frame/qv_disp_mod.h"
#include "frame/qv_disp_mod_main.h"
#include "frame/ukolva.h"
#include "frame/user_manual.h"
#include "frame/wacerca.h"
#include "platform/db/table_cursor.h"
#include "platform/report/output_choice.h"
#include "platform/report/page_sink.h"
#include "platform/report/preview_window.h"
#include "platform/shell/desktop.h"
#include "runtime/dialogs/wqvabout.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/frame_fixture.h"
#include "support/pdf_tools.h"
#include "support/test_database.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One SISTEMA row to write: its key number, a version in text and an optional date.
struct Row
{
    int number;
    const char *version;
    const char *date; // ISO, or empty for none
};

void writeSistema(db::Database &d, const QList<Row> &rows)
{
    // Every existing row is deleted first, so each case sees only its own rows. A failed ASSERT
    // here returns only from this helper.
    ASSERT_TRUE(d.execute(QStringLiteral("DELETE FROM SISTEMA")));
    db::TableCursor c(d, QStringLiteral("SISTEMA"), QStringLiteral("ISISTEMA"));
    ASSERT_TRUE(c.open());
    for (const Row &r : rows) {
        c.addNew();
        c.setValue(QStringLiteral("SistemaNro"), Variant::integer(r.number));
        c.setValue(QStringLiteral("SistemaVs"),
            Variant(*Currency::fromText(QString::fromLatin1(r.version))));
        // Only the first character is tested: an empty date leaves SistemaFecAct unset.
        if (*r.date)
            c.setValue(QStringLiteral("SistemaFecAct"),
                Variant(*Date::fromIso(QString::fromLatin1(r.date))));
        db::DbError e;
        ASSERT_TRUE(c.update(&e)) << e.text.toStdString();
    }
}

QString fieldText(QWidget *panel, const char *name)
{
    auto *e = panel->findChild<QLineEdit *>(QString::fromLatin1(name));
    // A missing field yields "<missing>", so a check fails with a readable value instead of
    // dereferencing null.
    return e ? e->text() : QStringLiteral("<missing>");
}

class MainPanelTest : public ::testing::Test
{
protected:
    // Each test starts with its own empty picture folder; only the picture test writes into it.
    void SetUp() override { qv_stdfu_mod::SetGraphPath(images.path() + QLatin1Char('/')); }
    void TearDown() override
    {
        // These are the names EntriesOpenWhatIsRegisteredOrSayItIsNotAvailable registers; dropping
        // them keeps other tests seeing no opener.
        for (const char *name :
            { "WAGENTES", "WDECLARACIONMENSUAL", "Id_contribuyentes", "WFERIADOS" })
            QV_DISP_MOD::unregisterOpener(QString::fromLatin1(name));
        shell::setUrlOpener({});
    }

    // Members are built in this order and destroyed in reverse, so the frame goes before the
    // database and the folder.
    QTemporaryDir images;
    TestDatabase data;
    FrameFixture frame;
};

} // namespace

TEST_F(MainPanelTest, ShowsTheLastVersionRowAfterTheUpgrade)
{
    struct Case
    {
        QList<Row> rows;
        const char *shown;
    };
    const Case cases[] = {
        { { { 1, "1.3", "2012-03-01" }, { 5, "1.4", "2013-06-10" } }, "1.4" },
        { { { 0, "0", "" } }, "1.4" }, // the upgrade adds this version's row
        { { { 1, "1.3", "" }, { 7, "2.1", "2020-01-01" } }, "2.1" }, // the last in key order wins
    };
    // Each case rewrites the table and opens the panel again, so the upgrade runs on every case's
    // rows.
    for (const Case &c : cases) {
        writeSistema(data.db(), c.rows);
        UKOLVA::QVObjDsp();
        auto *panel = Panel::openedInstance<UKOLVA>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(fieldText(panel, "edtQVVVs"), QString::fromLatin1(c.shown));
        panel->closePanel();
        EXPECT_EQ(Panel::openedInstance<UKOLVA>(), nullptr);
    }
    // An existing version row keeps its first date.
    writeSistema(data.db(), cases[0].rows);
    UKOLVA::QVObjDsp();
    ASSERT_NE(Panel::openedInstance<UKOLVA>(), nullptr);
    Panel::openedInstance<UKOLVA>()->closePanel();
    db::TableCursor c(data.db(), QStringLiteral("SISTEMA"), QStringLiteral("ISISTEMA"));
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(c.seek(db::TableCursor::Seek::Equal, { Variant::integer(5) }));
    EXPECT_EQ(c.date(QStringLiteral("SistemaFecAct")).toQDate(), QDate(2013, 6, 10));
    // No message may appear across all these openings; any that did are joined into the failure
    // text.
    EXPECT_TRUE(frame.messages().texts().isEmpty())
        << frame.messages().texts().join('|').toStdString();
}

TEST_F(MainPanelTest, AboutPanelShowsVersionAndDateOfTheLastRowAboveZero)
{
    struct Case
    {
        QList<Row> rows;
        const char *version;
        const char *date;
    };
    // Row 0 never counts. With only row 0, or no rows, the panel shows "0.0" and no date, even
    // when row 0 carries "9" and a date. A dated row shows its date as day/month/year: 2013-05-02
    // becomes 02/05/2013. A last row without a date shows an empty date.
    const Case cases[] = {
        { { { 0, "0", "" } }, "0.0", "" },
        { {}, "0.0", "" },
        { { { 0, "9", "2001-01-01" }, { 3, "1.2", "2013-05-02" } }, "1.2", "02/05/2013" },
        { { { 3, "1.2", "2013-05-02" }, { 4, "1.3", "" } }, "1.3", "" },
    };
    for (const Case &c : cases) {
        writeSistema(data.db(), c.rows);
        bool checked = false;
        // The step is queued before WACERCA::QVObjDsp because that call returns only when the
        // panel closes. checked proves the step ran before the return.
        FrameFixture::later([&] {
            auto *about = Panel::openedInstance<WACERCA>();
            ASSERT_NE(about, nullptr);
            EXPECT_EQ(fieldText(about, "edtQVVVs"), QString::fromLatin1(c.version));
            EXPECT_EQ(fieldText(about, "edtQVVSistemafecact"), QString::fromLatin1(c.date));
            checked = true;
            QTest::keyClick(about, Qt::Key_Escape);
        });
        WACERCA::QVObjDsp();
        EXPECT_TRUE(checked);
        EXPECT_EQ(Panel::openedInstance<WACERCA>(), nullptr);
    }
}

TEST_F(MainPanelTest, AboutFromTheMenuDisablesTheMainPanelUntilItCloses)
{
    UKOLVA::QVObjDsp();
    auto *main = Panel::openedInstance<UKOLVA>();
    bool mainDisabled = false;
    QStringList mails;
    // URLs are recorded instead of opened; returning true reports success to the caller.
    shell::setUrlOpener([&](const QUrl &u) {
        mails << u.toString();
        return true;
    });
    FrameFixture::later([&] {
        auto *about = Panel::openedInstance<WACERCA>();
        ASSERT_NE(about, nullptr);
        // The main panel's window must be disabled while the about panel is open; the checks after
        // the return show it enabled and active again.
        mainDisabled = !main->subWindow()->isEnabled();
        EXPECT_EQ(about->subWindow()->windowTitle(), "Acerca de ...");
        // After writeTo(1), the button is expected to send a mailto URL for Contacts[1].
        about->writeTo(1);
        about->findChild<QPushButton *>(QStringLiteral("qvBtn18"))->click();
    });
    frame.main().runAction(QStringLiteral("Acerca"));
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(main->subWindow()->isEnabled());
    EXPECT_EQ(frame.main().activePanel(), main);
    EXPECT_EQ(mails, QStringList { QStringLiteral("mailto:") + WACERCA::Contacts[1].address });
    EXPECT_EQ(frame.programEnds(), 0);
}

TEST_F(MainPanelTest, GenericAboutBoxShowsTheVersionOfTheVersionRow)
{
    // Registering the frame openers is what lets the Qv_about action reach the generic box.
    QV_DISP_MOD::registerFrameOpeners();
    writeSistema(data.db(), { { 1, "1.3", "" }, { 7, "2.1", "2020-01-01" } });
    UKOLVA::QVObjDsp();
    frame.main().runAction(QStringLiteral("Qv_about"));
    auto *box = frame.main().findChild<WQVABOUT *>();
    ASSERT_NE(box, nullptr);
    // The version "2.1" comes from row 7, the last in key order, and is shown as "Versión 2.1.0".
    EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("lblVersion"))->text(),
        QStringLiteral("Versión 2.1.0"));
    EXPECT_EQ(fieldText(Panel::openedInstance<UKOLVA>(), "edtQVVVs"), QStringLiteral("2.1"));
    delete box;
}

TEST_F(MainPanelTest, EntriesOpenWhatIsRegisteredOrSayItIsNotAvailable)
{
    UKOLVA::QVObjDsp();
    auto *main = Panel::openedInstance<UKOLVA>();
    auto *agents = main->findChild<QPushButton *>(QStringLiteral("qvBtn4"));
    auto *declarations = main->findChild<QPushButton *>(QStringLiteral("qvBtn6"));

    agents->click();
    declarations->click();
    frame.main().runAction(QStringLiteral("Id_tabla_de_das_no_laborables"));
    // With no opener registered, each of the three entries gives the same message once.
    EXPECT_EQ(frame.messages().texts(), QStringList(3, QStringLiteral("Opcion no disponible")));

    QStringList opened;
    bool workingDuringCall = false;
    for (const char *name : { "WAGENTES", "WDECLARACIONMENSUAL", "Id_contribuyentes", "WFERIADOS" })
        QV_DISP_MOD::registerOpener(QString::fromLatin1(name), [&, name] {
            opened << QString::fromLatin1(name);
            workingDuringCall = main->Working;
        });
    frame.messages().clear();
    agents->click();
    declarations->click();
    frame.main().runAction(QStringLiteral("Id_contribuyentes"));
    // Id_tabla_de_das_no_laborables is expected to reach the opener registered as WFERIADOS, as
    // the list below shows.
    frame.main().runAction(QStringLiteral("Id_tabla_de_das_no_laborables"));
    EXPECT_EQ(opened,
        (QStringList { "WAGENTES", "WDECLARACIONMENSUAL", "Id_contribuyentes", "WFERIADOS" }));
    EXPECT_TRUE(workingDuringCall);
    EXPECT_FALSE(main->Working);
    EXPECT_TRUE(frame.messages().texts().isEmpty());
}

TEST_F(MainPanelTest, SalirAndEscCloseTheMainPanelAndEndTheProgram)
{
    UKOLVA::QVObjDsp();
    ASSERT_NE(Panel::openedInstance<UKOLVA>(), nullptr);
    Panel::openedInstance<UKOLVA>()->findChild<QPushButton *>(QStringLiteral("qvBtn5"))->click();
    EXPECT_EQ(Panel::openedInstance<UKOLVA>(), nullptr);
    // programEnds counts across the test, so the Escape close that follows brings it to 2.
    EXPECT_EQ(frame.programEnds(), 1);

    UKOLVA::QVObjDsp();
    ASSERT_NE(Panel::openedInstance<UKOLVA>(), nullptr);
    QTest::keyClick(Panel::openedInstance<UKOLVA>(), Qt::Key_Escape);
    EXPECT_EQ(Panel::openedInstance<UKOLVA>(), nullptr);
    EXPECT_EQ(frame.programEnds(), 2);
}

TEST_F(MainPanelTest, ManualOpensInTheProgramsOwnPreviewWithNoOtherProgram)
{
    // Nothing in the image folder, and no program to open a PDF with: the manual still opens.
    QStringList urls;
    // Returning false makes any attempt to open the manual outside the program visible; the list
    // must stay empty.
    shell::setUrlOpener([&](const QUrl &u) {
        urls << u.toString();
        return false;
    });
    UKOLVA::QVObjDsp();
    frame.main().runAction(QStringLiteral("Id_manual_del_usuario"));
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_TRUE(frame.messages().texts().isEmpty());
    const auto previews = report::PreviewWindow::openWindows();
    ASSERT_EQ(previews.size(), 1);
    report::PreviewWindow *manual = previews.first();
    EXPECT_TRUE(manual->windowTitle().contains(QStringLiteral("Manual del Usuario")));
    // The preview holds exactly the pages user_manual::pages() returns, and at least two of them.
    EXPECT_EQ(manual->pageCount(), user_manual::pages().size());
    EXPECT_GE(manual->pageCount(), 2);

    // Saved from the preview, the pages hold the manual's text.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("manual.pdf"));
    // The chooser answers with a fixed path instead of asking; it is reset right after so that
    // later saves ask again.
    report::setFileChooser([&](const QString &) { return pdf; });
    EXPECT_TRUE(manual->saveAsPdf());
    report::setFileChooser({});
    // The one message after saving names both the file and its folder in native separators.
    ASSERT_EQ(frame.messages().texts().size(), 1);
    EXPECT_TRUE(frame.messages().texts()[0].contains(QStringLiteral("manual.pdf")));
    EXPECT_TRUE(frame.messages().texts()[0].contains(QDir::toNativeSeparators(out.path())));
    // Checking the PDF's contents needs the external tools, so it is skipped without them.
    if (pdftools::available()) {
        EXPECT_EQ(pdftools::pageCount(pdf), manual->pageCount());
        const QString text = pdftools::text(pdf);
        for (const char *words :
            { "Manual del Usuario", "Salvar Datos del Sistema", "Página 1 de" })
            EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    }

    // Esc closes it, and the program no longer waits for it.
    QApplication::setActiveWindow(manual);
    QTest::keyClick(manual, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(report::PreviewWindow::openCount(), 0);
}

TEST(UserManual, TheCommittedFileHoldsThePagesTheProgramShows)
{
    // The check needs pdfinfo and pdftotext, so without them the test is skipped rather than
    // failed.
    if (!pdftools::available())
        GTEST_SKIP() << "pdfinfo/pdftotext not installed";
    // tools/make_manual writes MANUAL.pdf from the same pages: run it again when the text changes.
    QTemporaryDir out;
    const QString fresh = out.filePath(QStringLiteral("fresh.pdf"));
    report::setFileChooser([&](const QString &) { return fresh; });
    // The file sink takes its path from the chooser set above, so the pages go to fresh.pdf.
    const auto sink = report::makeSink(report::Destination::File, report::PageFormat(), {});
    ASSERT_EQ(report::replayPages(*sink, user_manual::title(), user_manual::pages()),
        report::PageSink::Opened::Yes);
    report::setFileChooser({});
    // The committed file and the fresh one must agree in page count and extracted text.
    const QString committed = QStringLiteral(KOLVA_GRAPH_DIR "MANUAL.pdf");
    EXPECT_EQ(pdftools::pageCount(committed), pdftools::pageCount(fresh));
    EXPECT_EQ(pdftools::text(committed), pdftools::text(fresh));
}

TEST_F(MainPanelTest, PicturesAreFoundWhateverTheirCaseAndMissingOnesStayEmpty)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The file name is saved in upper case to show that lookup ignores case. Only bmp2 is expected
    // to show it; the other boxes stay empty with no message.
    ASSERT_TRUE(picture.save(images.filePath(QStringLiteral("KOLVA3.JPG")), "JPG"));
    UKOLVA::QVObjDsp();
    auto *main = Panel::openedInstance<UKOLVA>();
    for (const char *name : { "bmp2", "bmp14", "bmp11", "bmp7" }) {
        auto *box = main->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->property("hasPicture").toBool(), QByteArray(name) == "bmp2") << name;
    }
    EXPECT_TRUE(frame.messages().texts().isEmpty());
}

TEST(RunObjectByName, NamesAreComparedExactly)
{
    // No FrameFixture here; ScriptedMessages alone collects what the calls report.
    ScriptedMessages messages;
    // "ukolva" differs from the panel's name only in case and still fails, as does an unknown
    // name.
    QV_DISP_MOD::RunObjectByName(QStringLiteral("ukolva"));
    QV_DISP_MOD::RunObjectByName(QStringLiteral("WDATOS"));
    EXPECT_EQ(messages.texts(),
        (QStringList { QStringLiteral(" Error al llamar a ukolva"),
            QStringLiteral(" Error al llamar a WDATOS") }));
}
