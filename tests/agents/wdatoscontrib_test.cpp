/*
 * Tests the taxpayer form WDATOSCONTRIB, which adds, modifies or deletes a PADRON row given a
 * number and mode 1, 2 or 3. runForm opens the form through QVObjDsp and runs a script while it
 * waits, then checks that the form opened and that the number and mode come back unchanged. The
 * scripts type with typeInto, fire a field's check with leaveFor, pick a type with chooseType and
 * press Grabo with save. roll reads back every PADRON row. Answers to the form's questions are
 * queued beforehand with frame.messages().answer; unlike the agent tests, shown() does not clear
 * the log, so clearShown() must be called between steps.
 */
#include "agents/pcuit_mod.h"
#include "agents/wdatoscontrib.h"
#include "support/coloured_pictures.h"
#include "support/frame_fixture.h"
#include "support/sample_rows.h"
#include "support/test_database.h"
#include "whole_cells.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace samples;

namespace {

// The form's own texts for a missing name, type and number; an empty save shows all three in this
// order.
const QString Name = WDATOSCONTRIB::NameMissing;
const QString Type = WDATOSCONTRIB::TypeMissing;
const QString Number = WDATOSCONTRIB::NumberMissing;

QLineEdit *edit(WDATOSCONTRIB &form, const char *name)
{
    // A missing field is reported as a failure, but null is still returned to the caller.
    auto *e = form.findChild<QLineEdit *>(QString::fromLatin1(name));
    EXPECT_NE(e, nullptr) << name;
    return e;
}

void typeInto(QLineEdit *field, const QString &text)
{
    // Select all and Delete empty the field before typing, and the field is not left, so its check
    // waits for leaveFor.
    field->setFocus();
    QApplication::processEvents();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Leaves the field being edited as the user does, by moving to another one.
void leaveFor(QLineEdit *next)
{
    next->setFocus();
    QApplication::processEvents();
}

void chooseType(WDATOSCONTRIB &form, int index)
{
    auto *list = form.findChild<QComboBox *>(QStringLiteral("cmbQVVPadrontipo"));
    // setCurrentIndex alone does not emit activated, the signal a user's choice raises, so it is
    // emitted by hand.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

void save(WDATOSCONTRIB &form)
{
    form.findChild<QPushButton *>(QStringLiteral("Grabo"))->click();
}

bool formOpen()
{
    // Closed once the save succeeds or the form is cancelled.
    return Panel::openedInstance<WDATOSCONTRIB>() != nullptr;
}

// Opens the form and runs the script while it waits; a form the script left open is closed.
void runForm(qint16 number, qint16 mode, std::function<void(WDATOSCONTRIB &)> script)
{
    // Set by the script's wrapper, so a form that never opened fails the test instead of passing
    // silently.
    bool opened = false;
    FrameFixture::whileOpen<WDATOSCONTRIB>([&opened, script](WDATOSCONTRIB &form) {
        opened = true;
        script(form);
    });
    const qint16 passedNumber = number;
    const qint16 passedMode = mode;
    WDATOSCONTRIB::QVObjDsp(number, mode);
    EXPECT_TRUE(opened);
    EXPECT_EQ(number, passedNumber);
    EXPECT_EQ(mode, passedMode);
}

// One PADRON row as read back; the row's number is kept beside it in roll's pairs.
struct Stored
{
    QString agent, name;
    qint64 type = -1;
    Currency cuit;
};

QList<QPair<int, Stored>> roll(db::Database &d)
{
    QList<QPair<int, Stored>> out;
    // Every row is read through the IPADRON cursor, in that cursor's order; tests index the result
    // by position.
    db::TableCursor c(d, "PADRON", "IPADRON");
    EXPECT_TRUE(c.open());
    for (; !c.eof(); c.moveNext())
        out.append({ int(c.number("PadronNro")),
            { c.text("MaeAgente"), c.text("PadronNomCont"), c.number("PadronTipo"),
                c.currency("PadronCuitCont") } });
    return out;
}

class TaxpayerFormTest : public ::testing::Test
{
protected:
    TestDatabase data;
    FrameFixture frame;
    // The log is read without clearing it.
    QStringList shown() const { return const_cast<FrameFixture &>(frame).messages().texts(); }
    void clearShown() { frame.messages().clear(); }
};

} // namespace

TEST_F(TaxpayerFormTest, ChecksThatFailKeepTheFormOpenWithTheUsersValues)
{
    // Number 20 is passed in new mode; the stored row still gets number 1, the next number of an
    // empty roll.
    runForm(20, 1, [&](WDATOSCONTRIB &form) {
        EXPECT_EQ(edit(form, "edtQVVTitulo")->text(), "NUEVOS DATOS");
        // Every field empty: the three messages, in order, and the form stays.
        save(form);
        EXPECT_EQ(shown(), (QStringList { Name, Type, Number }));
        ASSERT_TRUE(formOpen());

        clearShown();
        // The trailing spaces and lower case are dropped: the name is kept as "PEREZ JUAN".
        typeInto(edit(form, "edtQVVPadronnomcont"), "perez juan  ");
        save(form);
        EXPECT_EQ(shown(), (QStringList { Type, Number }));
        ASSERT_TRUE(formOpen());
        EXPECT_EQ(edit(form, "edtQVVPadronnomcont")->text().trimmed(), "PEREZ JUAN");

        // A CUIT with a wrong check digit is cleared when the field is left.
        clearShown();
        // Index 0 is the first type in the list, stored as PadronTipo 1; a type with a number to
        // check.
        chooseType(form, 0);
        typeInto(edit(form, "edtQVVPadroncuitcont"), "20111111113");
        leaveFor(edit(form, "edtQVVPadronnomcont"));
        EXPECT_EQ(shown(), QStringList { PCUIT_MOD::CheckDigitMessage });
        // A refused number is shown as "0" and the name typed before is untouched.
        EXPECT_EQ(edit(form, "edtQVVPadroncuitcont")->text(), "0");
        EXPECT_EQ(edit(form, "edtQVVPadronnomcont")->text(), "PEREZ JUAN");

        clearShown();
        save(form);
        EXPECT_EQ(shown(), QStringList { Number });
        ASSERT_TRUE(formOpen());
        EXPECT_EQ(form.padronTipo(), 1);
        EXPECT_EQ(form.padronNomCont(), "PEREZ JUAN");

        clearShown();
        typeInto(edit(form, "edtQVVPadroncuitcont"), "20111111112");
        leaveFor(edit(form, "edtQVVPadronnomcont"));
        save(form);
        // With everything valid the save shows nothing and closes the form.
        EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
        EXPECT_FALSE(formOpen());
    });
    // No agent was chosen: stored empty. The store gave the roll's next number.
    const auto rows = roll(data.db());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].first, 1);
    EXPECT_EQ(rows[0].second.agent, "");
    EXPECT_EQ(rows[0].second.name, "PEREZ JUAN");
    EXPECT_EQ(rows[0].second.type, 1);
    EXPECT_EQ(rows[0].second.cuit, Currency::fromInt(20111111112LL));
}

TEST_F(TaxpayerFormTest, TheNumberIsCheckedOnlyForCuitAndCuilAndOnlyWhenNotZero)
{
    // Each case opens a fresh new form, picks a type unless the index is -1, types a number and
    // leaves it, without saving.
    const struct
    {
        int typeIndex; // -1: no type chosen
        const char *typed;
        QStringList messages;
        const char *shownAfter;
    } cases[] = {
        { 0, "20111111113", { PCUIT_MOD::CheckDigitMessage }, "0" },
        { 1, "1234", { PCUIT_MOD::CountMessage }, "0" },
        { 1, "23111111154", {}, "23111111154" },
        { -1, "1234", { PCUIT_MOD::CountMessage }, "0" },
        { 2, "1234", {}, "1234" },
        { 2, "99999999999", {}, "99999999999" },
        { 0, "", {}, "0" },
        { 0, "0", {}, "0" },
    };
    for (const auto &c : cases) {
        clearShown();
        runForm(1, 1, [&](WDATOSCONTRIB &form) {
            if (c.typeIndex >= 0)
                chooseType(form, c.typeIndex);
            typeInto(edit(form, "edtQVVPadroncuitcont"), QString::fromLatin1(c.typed));
            leaveFor(edit(form, "edtQVVPadronnomcont"));
            EXPECT_EQ(shown(), c.messages) << c.typed;
            EXPECT_EQ(edit(form, "edtQVVPadroncuitcont")->text(), c.shownAfter) << c.typed;
        });
    }
}

TEST_F(TaxpayerFormTest, ModifyAndDeleteWorkOnTheRowRead)
{
    insert(data.db(), "MAESTRO", { { "MaeAgente", "S-7" }, { "MaeNombre", "ESCRIBANIA SIETE" } });
    // Row 3 names the agent "S-GONE", which is not in MAESTRO, and has PadronTipo 3.
    insert(data.db(), "PADRON",
        { { "PadronNro", I(3) }, { "MaeAgente", "S-GONE" }, { "PadronNomCont", "GOMEZ ANA" },
            { "PadronTipo", I(3) }, { "PadronCuitCont", Currency::fromInt(555) } });

    // A number that is not in the roll: the form comes up empty and saving changes nothing.
    runForm(8, 2, [&](WDATOSCONTRIB &form) {
        EXPECT_EQ(edit(form, "edtQVVTitulo")->text(), "MODIFICA DATOS");
        EXPECT_EQ(edit(form, "edtQVVPadronnomcont")->text(), "");
        EXPECT_EQ(edit(form, "edtQVVPadroncuitcont")->text(), "0");
        typeInto(edit(form, "edtQVVPadronnomcont"), "OTRO");
        chooseType(form, 2);
        typeInto(edit(form, "edtQVVPadroncuitcont"), "77");
        save(form);
        EXPECT_FALSE(formOpen());
    });
    ASSERT_EQ(roll(data.db()).size(), 1);
    EXPECT_EQ(roll(data.db())[0].second.name, "GOMEZ ANA");

    // An agent code missing from the list shows no agent and is kept when none is picked.
    runForm(3, 2, [&](WDATOSCONTRIB &form) {
        // The missing agent leaves the agent combo at index -1, while the type is shown as "CDI"
        // and the number as 555.
        EXPECT_EQ(form.findChild<QComboBox *>("dynQVVMaeagente")->currentIndex(), -1);
        EXPECT_EQ(form.findChild<QComboBox *>("cmbQVVPadrontipo")->currentText(), "CDI");
        EXPECT_EQ(edit(form, "edtQVVPadroncuitcont")->text(), "555");
        typeInto(edit(form, "edtQVVPadronnomcont"), "gomez ana maria");
        save(form);
        EXPECT_FALSE(formOpen());
    });
    ASSERT_EQ(roll(data.db()).size(), 1);
    // The save keeps S-GONE as the agent and raises the new name to capitals.
    EXPECT_EQ(roll(data.db())[0].second.agent, "S-GONE");
    EXPECT_EQ(roll(data.db())[0].second.name, "GOMEZ ANA MARIA");

    // Delete: what was typed does not change which row goes, nor the name asked about.
    frame.messages().answer(messages::Answer::Yes);
    runForm(3, 3, [&](WDATOSCONTRIB &form) {
        EXPECT_EQ(edit(form, "edtQVVTitulo")->text(), "ELIMINA DATOS");
        EXPECT_TRUE(edit(form, "edtQVVPadronnomcont")->isEnabled());
        typeInto(edit(form, "edtQVVPadronnomcont"), "NADIE");
        save(form);
        EXPECT_FALSE(formOpen());
    });
    EXPECT_TRUE(roll(data.db()).isEmpty());
    // The question names the stored name, not "NADIE".
    EXPECT_EQ(
        shown(), QStringList { "¿Realmente desea eliminar el contribuyente GOMEZ ANA MARIA?" });
}

TEST_F(TaxpayerFormTest, EveryDeleteAsksFirstAndATaxpayerThatDeedsNameStays)
{
    // Rows 3 and 4; only 3 is named by deeds.
    for (int nro : { 3, 4 })
        insert(data.db(), "PADRON",
            { { "PadronNro", I(nro) }, { "PadronNomCont", nro == 3 ? "GOMEZ ANA" : "ROSA LUZ" },
                { "PadronTipo", I(3) }, { "PadronCuitCont", Currency::fromInt(555 + nro) } });
    // Two deeds; a rectification copied the first into its sequence 1.
    for (const auto &[deed, sequence] : QList<std::pair<int, int>> { { 1, 0 }, { 2, 0 }, { 1, 1 } })
        insert(data.db(), "PERCABE",
            { { "MaeAgente", "S-1" }, { "PCabEsPro", "A" }, { "PCabEsNro", L(deed) },
                { "PCabEsAno", I(2026) }, { "PCabEsBis", I(0) }, { "PCabEsSec", I(sequence) },
                { "DecSec", I(sequence) }, { "PCabPadNro", I(3) } });

    // Named by two deeds (one of them in two versions): said so, not asked, kept.
    runForm(3, 3, [&](WDATOSCONTRIB &form) {
        save(form);
        EXPECT_FALSE(formOpen());
    });
    // The form says so with a warning and asks nothing, and both rows stay.
    EXPECT_EQ(shown(), QStringList { "El contribuyente figura en 2 escrituras: no se elimina." });
    ASSERT_FALSE(frame.messages().shown().isEmpty());
    EXPECT_EQ(frame.messages().shown().first().icon, messages::Icon::Warning);
    EXPECT_EQ(roll(data.db()).size(), 2);

    // No keeps it; the question's default is No.
    const QString question = "¿Realmente desea eliminar el contribuyente ROSA LUZ?";
    // The first run answers No; the second queues no answer, and the question's default, No, keeps
    // the row in both.
    for (bool scripted : { true, false }) {
        clearShown();
        if (scripted)
            frame.messages().answer(messages::Answer::No);
        runForm(4, 3, [&](WDATOSCONTRIB &form) {
            save(form);
            EXPECT_FALSE(formOpen());
        });
        EXPECT_EQ(shown(), QStringList { question });
        ASSERT_FALSE(frame.messages().shown().isEmpty());
        EXPECT_EQ(frame.messages().shown().first().defaultAnswer, messages::Answer::No);
        EXPECT_EQ(roll(data.db()).size(), 2);
    }

    clearShown();
    frame.messages().answer(messages::Answer::Yes);
    // Yes removes row 4, leaving only row 3.
    runForm(4, 3, [&](WDATOSCONTRIB &form) { save(form); });
    EXPECT_EQ(shown(), QStringList { question });
    ASSERT_EQ(roll(data.db()).size(), 1);
    EXPECT_EQ(roll(data.db())[0].first, 3);
}

TEST_F(TaxpayerFormTest, TheDeleteButtonShowsTheDeletePicture)
{
    // ColouredPictures reports which picture a button shows.
    ColouredPictures pictures;
    ASSERT_TRUE(pictures.ok());
    insert(data.db(), "PADRON", { { "PadronNro", I(3) }, { "PadronNomCont", "GOMEZ ANA" } });
    QStringList shownPictures;
    QStringList tips;
    // The Grabo button is read in each mode: new, modify and delete.
    for (qint16 mode : { 1, 2, 3 }) {
        runForm(3, mode, [&](WDATOSCONTRIB &form) {
            auto *button = form.findChild<QPushButton *>(QStringLiteral("Grabo"));
            shownPictures << ColouredPictures::shownOn(*button);
            tips << button->toolTip();
        });
    }
    EXPECT_EQ(shownPictures, (QStringList { "save", "save", "delete" }));
    ASSERT_EQ(tips.size(), 3);
    // Only the delete mode's tip is checked.
    EXPECT_EQ(tips.last(), "Eliminar Contribuyente");
}

TEST_F(TaxpayerFormTest, ANumberAnotherTaxpayerHasIsStoredOnlyWhenTheUserSaysSo)
{
    insert(data.db(), "PADRON",
        { { "PadronNro", I(3) }, { "PadronNomCont", "PEREZ JUAN" }, { "PadronTipo", I(1) },
            { "PadronCuitCont", Currency::fromInt(20111111112LL) } });
    insert(data.db(), "PADRON",
        { { "PadronNro", I(5) }, { "PadronNomCont", "ROSA LUZ" }, { "PadronTipo", I(1) },
            { "PadronCuitCont", Currency::fromInt(27111111115LL) } });
    // The question names the holder of the CUIT, PEREZ JUAN, and asks whether to save anyway.
    const QString question = "Ya existe un contribuyente con ese CUIT: PEREZ JUAN. ¿Graba igual?";
    // Fills the name, picks type index 0, types the number and leaves it, so its check has run
    // before the save.
    const auto fill = [](WDATOSCONTRIB &form, const QString &name, const QString &number) {
        typeInto(edit(form, "edtQVVPadronnomcont"), name);
        chooseType(form, 0);
        typeInto(edit(form, "edtQVVPadroncuitcont"), number);
        leaveFor(edit(form, "edtQVVPadronnomcont"));
    };

    // New: No stores nothing and keeps the form with what was typed; Sí stores.
    frame.messages().answer(messages::Answer::No).answer(messages::Answer::Yes);
    runForm(6, 1, [&](WDATOSCONTRIB &form) {
        fill(form, "garcia luis", "20111111112");
        save(form);
        EXPECT_EQ(shown(), QStringList { question });
        ASSERT_FALSE(frame.messages().shown().isEmpty());
        EXPECT_EQ(frame.messages().shown().first().defaultAnswer, messages::Answer::No);
        ASSERT_TRUE(formOpen());
        EXPECT_EQ(roll(data.db()).size(), 2);
        // After No, the form keeps what was typed and no row is added.
        EXPECT_EQ(edit(form, "edtQVVPadroncuitcont")->text(), "20111111112");
        save(form);
        EXPECT_FALSE(formOpen());
    });
    EXPECT_EQ(shown(), (QStringList { question, question }));
    ASSERT_EQ(roll(data.db()).size(), 3);
    // The new row is third in roll's order.
    EXPECT_EQ(roll(data.db())[2].second.name, "GARCIA LUIS");
    EXPECT_EQ(roll(data.db())[2].second.cuit, Currency::fromInt(20111111112LL));

    // Modify: a taxpayer that keeps its own number is not asked about; one that takes another's
    // is.
    clearShown();
    // Row 5 keeps its own number, so it is saved without a question.
    runForm(5, 2, [&](WDATOSCONTRIB &form) {
        typeInto(edit(form, "edtQVVPadronnomcont"), "ROSA LUZ MARIA");
        save(form);
        EXPECT_FALSE(formOpen());
    });
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    frame.messages().answer(messages::Answer::No);
    // Row 5 taking row 3's number is asked about; with No the form stays open and is then
    // cancelled, so row 5 keeps its name and number.
    runForm(5, 2, [&](WDATOSCONTRIB &form) {
        fill(form, "rosa luz", "20111111112");
        save(form);
        EXPECT_TRUE(formOpen());
        form.findChild<QPushButton *>(QStringLiteral("Btn_cancel"))->click();
    });
    EXPECT_EQ(shown(), QStringList { question });
    ASSERT_EQ(roll(data.db()).size(), 3);
    EXPECT_EQ(roll(data.db())[1].second.name, "ROSA LUZ MARIA");
    EXPECT_EQ(roll(data.db())[1].second.cuit, Currency::fromInt(27111111115LL));
}

TEST_F(TaxpayerFormTest, CancelAndEscCloseWithoutSaving)
{
    for (bool esc : { false, true }) {
        runForm(1, 1, [&](WDATOSCONTRIB &form) {
            typeInto(edit(form, "edtQVVPadronnomcont"), "PEREZ");
            chooseType(form, 2);
            typeInto(edit(form, "edtQVVPadroncuitcont"), "12");
            // Esc in the number field closes the form just as Cancel does.
            if (esc)
                QTest::keyClick(edit(form, "edtQVVPadroncuitcont"), Qt::Key_Escape);
            else
                form.findChild<QPushButton *>(QStringLiteral("Btn_cancel"))->click();
            EXPECT_FALSE(formOpen());
        });
    }
    // Neither close stored a row or showed a message.
    EXPECT_TRUE(roll(data.db()).isEmpty());
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
}

TEST_F(TaxpayerFormTest, ANameOfFortyWideCapitalsShowsWhole)
{
    const QString wide(40, QLatin1Char('W'));
    // The agent S-1 has a name of 40 W, which the agent combo shows.
    insert(data.db(), "MAESTRO", { { "MaeAgente", "S-1" }, { "MaeNombre", wide } });
    insert(data.db(), "PADRON",
        { { "PadronNro", I(3) }, { "MaeAgente", "S-1" }, { "PadronNomCont", wide },
            { "PadronTipo", I(3) }, { "PadronCuitCont", Currency::fromInt(555) } });
    // As read, and as typed again by the clerk, in both wide letters.
    runForm(3, 2, [&](WDATOSCONTRIB &form) {
        QLineEdit *name = edit(form, "edtQVVPadronnomcont");
        auto *agent = form.findChild<QComboBox *>(QStringLiteral("dynQVVMaeagente"));
        EXPECT_EQ(name->text(), wide);
        expectShownWhole(*name);
        EXPECT_EQ(agent->currentText(), wide);
        expectShownWhole(*agent);
        // Typed again in M and then W, the 40 letters must still show whole.
        for (QChar letter : { u'M', u'W' }) {
            typeInto(name, QString(40, letter));
            expectShownWhole(*name);
        }
        // The boxes line up, and the buttons stand beside them inside the form.
        EXPECT_EQ(agent->geometry().left(), name->geometry().left());
        EXPECT_EQ(agent->width(), name->width());
        for (const char *button : { "Grabo", "Btn_cancel" }) {
            const QRect b = form.findChild<QPushButton *>(QString::fromLatin1(button))->geometry();
            EXPECT_GT(b.left(), name->geometry().right()) << button;
            EXPECT_TRUE(form.rect().contains(b)) << button;
        }
    });
}
