/*
 * Drives the TLOCALIDAD form in insert, update and delete modes inside the test frame and checks
 * LOCALIDAD rows through the ILOCALIDAD index. run first queues the test's steps for when the form
 * is open and arms a two-second timer that ends any form still left open. It then opens the form
 * through QVObjDsp; the tests read results as soon as run returns, with the form already closed.
 * Messages and answers pass through the frame's scripted message fixture, so questions are
 * answered from queued answers and every text shown can be compared.
 */
#include "agents/tlocalidad.h"
#include "runtime/data/app_database.h"
#include "support/frame_fixture.h"
#include "support/sample_rows.h"
#include "support/test_database.h"
#include "whole_cells.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace samples;
using messages::Answer;

namespace {

const QString PostalInUse = QStringLiteral("Ya existe Código Postal");
// The trailing space is part of the text that is compared.
const QString DeleteQuestion = QStringLiteral("¿Realmente desea eliminar estos datos? ");

// found stays false when no row has the code, and the other fields then keep their defaults.
struct Stored
{
    bool found = false;
    qint64 prov = 0;
    QString des;
    QString pos;
};

class LocalityFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.main().activateWindow();
        QApplication::processEvents();
    }

    // An Equal seek on the code; the fields are read only on a hit.
    static Stored stored(int code)
    {
        db::TableCursor c(*AppDb(), "LOCALIDAD", "ILOCALIDAD", true);
        EXPECT_TRUE(c.open());
        Stored s;
        s.found = c.seek(db::TableCursor::Seek::Equal, { I(code) });
        if (s.found) {
            s.prov = c.number("LocProv");
            s.des = c.text("LocDes");
            s.pos = c.text("LocPos");
        }
        return s;
    }

    // The user enters a text field (validating the ones before it) and types over it.
    static void type(TLOCALIDAD &t, const char *name, const QString &text)
    {
        // Focusing with TabFocusReason triggers the form's checks on the fields before this one.
        // selectAll makes the typed text replace the old value, and the Delete key clears it when
        // no text is given.
        auto *edit = t.findChild<QLineEdit *>(QString::fromLatin1(name));
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    // The stored province is the list index plus one: index 18 is stored as 19, and index 0 as 1.
    static void chooseProvince(TLOCALIDAD &t, int index)
    {
        auto *list = t.findChild<QComboBox *>("cmbQVA36");
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(index);
    }
    static void confirm(TLOCALIDAD &t) { t.findChild<QPushButton *>("Btn_enter")->click(); }
    static bool isOpen() { return Panel::openedInstance<TLOCALIDAD>() != nullptr; }

    // Runs the steps on the open form, then closes whatever is left open.
    void run(const QString &mode, int code, std::function<void(TLOCALIDAD &)> step,
        TLocalidadParams *out = nullptr)
    {
        // A form opened to delete asks and closes during its start: it takes no steps.
        if (step) {
            // The step runs after QVObjDsp has shown the form, so it acts on the open instance.
            FrameFixture::later([step] {
                TLOCALIDAD *t = Panel::openedInstance<TLOCALIDAD>();
                ASSERT_NE(t, nullptr);
                step(*t);
            });
        }
        // Bound to context, the timer is dropped when the fixture goes away. requestExit followed
        // by checkExit ends a form that the steps left open.
        QTimer::singleShot(2000, &context, [] {
            if (TLOCALIDAD *t = Panel::openedInstance<TLOCALIDAD>()) {
                t->requestExit();
                t->checkExit();
            }
        });
        TLocalidadParams p { modeOf(mode), qint16(code) };
        TLOCALIDAD::QVObjDsp(p);
        if (out)
            *out = p;
    }

    TestDatabase database;
    FrameFixture frame;
    QObject context;
};

} // namespace

TEST_F(LocalityFormTest, InsertStoresTheLocalityInUpperCaseAndCloses)
{
    bool codeEnabled = true;
    QString caption;
    TLocalidadParams back;
    run(
        "INS", 7,
        [&](TLOCALIDAD &t) {
            // In insert mode the code field is disabled; the code, 7, comes from the parameters.
            codeEnabled = t.findChild<QLineEdit *>("edtQVA35")->isEnabled();
            chooseProvince(t, 18); // "Santa Fé"
            caption = t.findChild<QComboBox *>("cmbQVA36")->currentText();
            type(t, "edtQVA37", QStringLiteral("rafaela"));
            type(t, "edtQVA38", QStringLiteral("2300"));
            confirm(t);
        },
        &back);
    EXPECT_FALSE(codeEnabled);
    EXPECT_EQ(caption, "Santa Fé");
    EXPECT_FALSE(isOpen());
    const Stored s = stored(7);
    ASSERT_TRUE(s.found);
    // The province is stored as index plus one, and the name is stored upper-cased.
    EXPECT_EQ(s.prov, 19);
    EXPECT_EQ(s.des.trimmed(), "RAFAELA");
    EXPECT_EQ(s.pos.trimmed(), "2300");
    // The parameters come back with the mode and code they were opened with.
    EXPECT_EQ(TransactionForm::modeCode(back.mode), "INS");
    EXPECT_EQ(back.LocCod, 7);
    EXPECT_TRUE(frame.messages().texts().isEmpty())
        << frame.messages().texts().join('|').toStdString();
}

TEST_F(LocalityFormTest, NoProvinceChosenStoresZero)
{
    run("INS", 3, [&](TLOCALIDAD &t) {
        type(t, "edtQVA37", QStringLiteral("SIN PROVINCIA"));
        type(t, "edtQVA38", QStringLiteral("1234"));
        confirm(t);
    });
    const Stored s = stored(3);
    ASSERT_TRUE(s.found);
    EXPECT_EQ(s.prov, 0);
}

TEST_F(LocalityFormTest, UpdateKeepingItsOwnPostalCodeStoresTheNewNameAndProvince)
{
    // Locality 5 already uses 4400. Confirming with its own code again is not refused.
    addLocality(*AppDb(), 5, "4400", "SALTA", 2);
    QString shown;
    run("UPD", 5, [&](TLOCALIDAD &t) {
        chooseProvince(t, 0); // "Celva"
        shown = t.findChild<QLineEdit *>("edtQVA37")->text();
        type(t, "edtQVA37", QStringLiteral("Salta capital"));
        type(t, "edtQVA38", QStringLiteral("4400"));
        confirm(t);
    });
    EXPECT_EQ(shown, "SALTA");
    EXPECT_FALSE(isOpen());
    const Stored s = stored(5);
    EXPECT_EQ(s.des.trimmed(), "SALTA CAPITAL");
    EXPECT_EQ(s.prov, 1);
    EXPECT_EQ(s.pos.trimmed(), "4400");
    EXPECT_TRUE(frame.messages().texts().isEmpty())
        << frame.messages().texts().join('|').toStdString();
}

TEST_F(LocalityFormTest, PostalCodeOfAnotherLocalityIsRefusedUntilChanged)
{
    struct Case
    {
        const char *name;
        const char *mode;
        int code;
        QString typed;
        QString existing; // postal code of locality 1
        QString retyped = QStringLiteral("2300");
    };
    // Codes are compared after trimming, so " 4400 " collides with "4400". An empty code also
    // collides with another locality's empty code.
    const Case cases[] = {
        { "insert, same code", "INS", 9, QStringLiteral("4400"), QStringLiteral("4400") },
        { "insert, blanks around", "INS", 9, QStringLiteral(" 4400 "), QStringLiteral("4400") },
        { "insert, both empty", "INS", 9, QString(), QString() },
        { "update to another's code", "UPD", 2, QStringLiteral("4400"), QStringLiteral("4400") },
        // Its own code again skips the check; the earlier answer must not stand.
        { "update, then back to its own code", "UPD", 2, QStringLiteral("4400"),
            QStringLiteral("4400"), QStringLiteral("5000") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The database lives for the whole test, so each case first clears the table.
        ASSERT_TRUE(AppDb()->execute(QStringLiteral("DELETE FROM LOCALIDAD")));
        addLocality(*AppDb(), 1, c.existing, "SALTA", 2);
        addLocality(*AppDb(), 2, "5000", "CORDOBA", 7);
        frame.messages().clear();
        bool openAfterRefusal = false, focusOnPostal = false;
        // The first confirm is refused, the form stays open and the focus goes to the postal
        // field. After retyping, the second confirm stores the row and closes the form.
        run(c.mode, c.code, [&](TLOCALIDAD &t) {
            type(t, "edtQVA37", QStringLiteral("NUEVA"));
            type(t, "edtQVA38", c.typed);
            confirm(t);
            openAfterRefusal = isOpen();
            focusOnPostal = t.focusWidget() == t.findChild<QLineEdit *>("edtQVA38");
            type(t, "edtQVA38", c.retyped);
            confirm(t);
        });
        EXPECT_TRUE(openAfterRefusal);
        EXPECT_TRUE(focusOnPostal);
        // Exactly one message appears across both confirms. In the last case the retyped 5000 is
        // locality 2's own code, so a refusal kept from the first confirm would show a second
        // message.
        EXPECT_EQ(frame.messages().texts(), QStringList { PostalInUse });
        EXPECT_EQ(frame.messages().shown().value(0).icon, messages::Icon::Warning);
        const Stored s = stored(c.code);
        ASSERT_TRUE(s.found);
        EXPECT_EQ(s.pos.trimmed(), c.retyped);
        EXPECT_EQ(s.des.trimmed(), "NUEVA");
        EXPECT_FALSE(isOpen());
    }
}

TEST_F(LocalityFormTest, DeleteAsksAndIsRefusedWhileATaxpayerOrAnAgentUsesTheLocality)
{
    struct Case
    {
        const char *name;
        bool taxpayer;
        bool agent;
        QList<Answer> answers;
        QStringList texts;
        bool remains;
    };
    // When both a taxpayer and an agent use the locality, only the Padron refusal is shown, and a
    // refused delete asks no question.
    const Case cases[] = {
        { "No deletes nothing", false, false, { Answer::No }, { DeleteQuestion }, true },
        { "Yes deletes", false, false, { Answer::Yes }, { DeleteQuestion }, false },
        { "a taxpayer refers to it", true, true, {},
            { QStringLiteral("Eliminación inválida, hay información en \"Padron\".") }, true },
        { "only an agent refers to it", false, true, {},
            { QStringLiteral("Eliminación inválida, hay información en \"Maestro\".") }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : { "LOCALIDAD", "PADRON", "MAESTRO" })
            ASSERT_TRUE(AppDb()->execute(QStringLiteral("DELETE FROM %1").arg(table)));
        addLocality(*AppDb(), 5, "4400", "SALTA", 2);
        addLocality(*AppDb(), 6, "4401", "OTRA", 2);
        if (c.taxpayer)
            insert(*AppDb(), "PADRON", { { "PadronNro", L(1) }, { "PadronLocCod", I(5) } });
        if (c.agent)
            insert(*AppDb(), "MAESTRO",
                { { "MaeAgente", QStringLiteral("S-1") }, { "LocCod", I(5) } });
        frame.messages().clear();
        for (Answer a : c.answers)
            frame.messages().answer(a);
        // No steps are passed, because a delete form asks and closes during its start.
        run("DLT", 5, nullptr);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(frame.messages().texts(), c.texts);
        // No queued answer is left over, so each question was asked exactly once.
        EXPECT_EQ(frame.messages().pendingAnswers(), 0);
        EXPECT_EQ(stored(5).found, c.remains);
        // Locality 6 is untouched in every case.
        EXPECT_TRUE(stored(6).found);
        if (!c.answers.isEmpty()) {
            EXPECT_EQ(frame.messages().shown().value(0).defaultAnswer, Answer::Yes);
        } else {
            EXPECT_EQ(frame.messages().shown().value(0).icon, messages::Icon::Warning);
        }
    }
}

TEST_F(LocalityFormTest, EndingTheProgramAsksBeforeUnsavedEntriesAreLost)
{
    const QString question = QStringLiteral("¿Está seguro de Salir sin Grabar?");
    struct Case
    {
        const char *name;
        QString typed; // empty: nothing typed
        bool byMenu; // Archivo > Salir rather than the main window's close box
        QList<Answer> answers;
        QStringList shown;
        bool openAfterFirstTry;
    };
    // With nothing typed, the form closes without asking. With text typed, No keeps the form open
    // with the focus on the name, and Yes closes it, the same from the menu as from the close box.
    const Case cases[] = {
        { "nothing typed", QString(), false, {}, {}, false },
        { "typed, No returns to the form", QStringLiteral("SALTA CAPITAL"), false, { Answer::No },
            { question }, true },
        { "typed, Yes discards", QStringLiteral("SALTA CAPITAL"), false, { Answer::Yes },
            { question }, false },
        { "typed, from the menu", QStringLiteral("ORAN"), true, { Answer::Yes }, { question },
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(AppDb()->execute(QStringLiteral("DELETE FROM LOCALIDAD")));
        addLocality(*AppDb(), 5, "4400", "SALTA", 2);
        frame.messages().clear();
        for (Answer a : c.answers)
            frame.messages().answer(a);
        bool openAfter = false, focusOnName = false;
        run("UPD", 5, [&](TLOCALIDAD &t) {
            if (!c.typed.isEmpty())
                type(t, "edtQVA37", c.typed);
            if (c.byMenu)
                frame.main().runAction(QStringLiteral("Qv_exit"));
            else
                frame.main().close();
            openAfter = isOpen();
            focusOnName = openAfter && t.focusWidget() == t.findChild<QLineEdit *>("edtQVA37");
            // The expected texts hold the question once, so ending the form here must not ask it
            // again.
            if (openAfter) {
                t.requestExit();
                t.checkExit();
            }
        });
        EXPECT_EQ(frame.messages().texts(), c.shown);
        EXPECT_EQ(openAfter, c.openAfterFirstTry);
        EXPECT_EQ(focusOnName, c.openAfterFirstTry);
        // The description is still the stored one in every case, because nothing was saved.
        EXPECT_EQ(stored(5).des.trimmed(), "SALTA"); // nothing was written
        // Shown again so that each case starts from a visible main window after its close attempt.
        frame.main().show();
    }
}

TEST_F(LocalityFormTest, TheNameShowsItsThirtyCapitalsWholeInTheFormsFont)
{
    // As stored, then as the clerk types over it: a real name and thirty of the widest capitals.
    const QString wide(30, QLatin1Char('W'));
    const QStringList typed = { QStringLiteral("SAN FERNANDO DEL VALLE DE CATA"),
        QString(30, QLatin1Char('M')), QString(30, QChar(u'Ñ')), wide };
    // Stored with province 18, which matches the list index 17 chosen below.
    addLocality(*AppDb(), 5, "4400", wide, 18);
    QStringList shownTexts;
    bool sameFamily = false;
    run("UPD", 5, [&](TLOCALIDAD &t) {
        auto *name = t.findChild<QLineEdit *>("edtQVA37");
        chooseProvince(t, 17);
        shownTexts << name->text();
        expectShownWhole(*name);
        // Each typed text, as well as the stored one, is checked with expectShownWhole.
        for (const QString &text : typed) {
            type(t, "edtQVA37", text);
            shownTexts << name->text();
            expectShownWhole(*name);
        }
        sameFamily = name->font().family() == QApplication::font().family();
        // The boxes stay inside the form, left of its buttons, which stay inside it too.
        const QRect box = name->geometry();
        // The name box and both buttons must lie inside the form, with each button to the right of
        // the box.
        EXPECT_TRUE(t.rect().contains(box));
        for (const char *button : { "Btn_enter", "Btn_cancel" }) {
            const QRect b = t.findChild<QPushButton *>(QString::fromLatin1(button))->geometry();
            EXPECT_GT(b.left(), box.right()) << button;
            EXPECT_TRUE(t.rect().contains(b)) << button;
        }
        confirm(t);
    });
    // The first text shown is the stored name; after that, each typed text appears unchanged.
    EXPECT_EQ(shownTexts, QStringList { wide } + typed);
    EXPECT_TRUE(sameFamily);
    // The stored name is compared untrimmed and must be exactly the thirty W's.
    EXPECT_EQ(stored(5).des, wide);
}
