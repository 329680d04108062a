/*
 * Exercises TransactionForm through a small locality form bound to the LOCALIDAD table. It covers
 * the insert, update, delete and display modes a caller passes, and a form that moves through the
 * table. QVObjDsp runs the form and returns only once it has closed, so each test first queues
 * timer steps (whileOpen, closeAfter) that act on the open form like a user and record what they
 * see, then calls it. Afterwards the test reads the row back through its own cursor and checks the
 * scripted messages, the key handed back and that no transaction stays open. A second connection
 * stands in for another copy of the program that locks, changes or inserts rows.
 */
#include "frame/mainform.h"
#include "frame/qvmenubar.h"
#include "frame/transactionform.h"
#include "runtime/data/app_database.h"
#include "runtime/fields/qv_axfun_forms.h"
#include "support/disk_faults.h"
#include "support/frame_fixture.h"
#include "support/test_database.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using messages::Answer;

namespace {

// The caller's parameters, passed to QVObjDsp by reference. Tests check that the code, and for the
// fixed form the mode, come back as given.
struct LocKey
{
    TransactionForm::Mode mode = TransactionForm::Mode::Update;
    qint64 LocCod = 0;
};

// Both texts are compared whole against what the scripted messages record.
const QString PadronRefused
    = QStringLiteral("Eliminación inválida, hay información en \"Padron\".");

const QString BadPostalCode = QStringLiteral("Código postal inválido");

// A small locality form: the caller gives the mode and the code; the delete is refused when a
// taxpayer uses the locality.
template <class Derived> class LocalityForm : public ParamPanel<Derived, LocKey, TransactionForm>
{
    using Base = ParamPanel<Derived, LocKey, TransactionForm>;

public:
    // The loop builds three line edits and one province list in name order, and each widget gets
    // its name as object name.
    LocalityForm(const QString &name, const TransactionForm::Setup &setup)
        : Base(name, setup)
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *n : { "edtQVA35", "cmbQVA36", "edtQVA37", "edtQVA38" }) {
            QWidget *w;
            if (QByteArray(n).startsWith("cmb")) {
                province = new QComboBox(this);
                // Item data 1 to 3 is the province key stored in LocProv; index 2 is "Provincia
                // 3", whose key is 3.
                for (int k : { 1, 2, 3 })
                    province->addItem(QStringLiteral("Provincia %1").arg(k), k);
                w = province;
            } else {
                auto *e = new QLineEdit(this);
                edits << e;
                w = e;
            }
            w->setObjectName(QString::fromLatin1(n));
            layout->addWidget(w);
        }
        // After this insert, edits holds edtQVA35, null, edtQVA37, edtQVA38, so field k is edits[k
        // - 1]: field 3 is the description and field 4 the postal code.
        edits.insert(1, nullptr); // edits[i] is field i + 1; field 2 is the province list
        confirm = new QPushButton(QStringLiteral("Grabar"), this);
        confirm->setObjectName(QStringLiteral("Btn_enter"));
        cancel = new QPushButton(QStringLiteral("Cancelar"), this);
        cancel->setObjectName(QStringLiteral("Btn_cancel"));
        layout->addWidget(confirm);
        layout->addWidget(cancel);

        this->keyField(this->bindInteger(edits[0], &LocCod, 2, QStringLiteral("#0;-0")),
            QStringLiteral("LocCod"));
        // The lambdas capture the combo pointer itself. The getter gives 0 when nothing is
        // selected; for an unknown key the setter's findData gives -1, which leaves nothing
        // selected.
        QComboBox *list = province;
        this->field(
            this->bindList(
                list, &LocProv,
                [list] { return list->currentIndex() < 0 ? 0 : list->currentData().toLongLong(); },
                [list](qint64 key) { list->setCurrentIndex(list->findData(key)); }),
            QStringLiteral("LocProv"));
        // Stored upper-cased: "salta capital" typed in the update test is stored as "SALTA
        // CAPITAL".
        this->field(
            this->bindText(edits[2], &LocDes, QStringLiteral(">")), QStringLiteral("LocDes"));
        this->field(this->bindText(edits[3], &LocPos), QStringLiteral("LocPos"));
        this->setButtons(confirm, cancel);
        // The index of the PADRON check table opened on IPADRON2, kept for deleteChecks; it stays
        // -1 until this sets it.
        padron = this->checkTable(QStringLiteral("PADRON"), QStringLiteral("IPADRON2"));
    }

    QList<QLineEdit *> edits;
    QComboBox *province = nullptr;
    QPushButton *confirm;
    QPushButton *cancel;
    qint64 LocCod = 0;
    qint64 LocProv = 0;
    QString LocDes;
    QString LocPos;
    int padron = -1;

    // The user types into a field: the focus enters it (validating what comes before), the
    // text changes.
    void type(int field, const QString &text)
    {
        // The focus moves in first, so the form's field-entry checks run on the fields before it
        // while the old text is still there. field must be 1, 3 or 4, since edits[1] is null.
        edits[field - 1]->setFocus(Qt::TabFocusReason);
        edits[field - 1]->setText(text);
    }

protected:
    QList<Variant> keyParameters() const override
    {
        // Taken from the caller's params, not from the edited LocCod, and narrowed to 32 bits.
        return { Variant::longValue(int32_t(this->params.LocCod)) };
    }
    // A postal code of letters only is refused, with the focus kept on it.
    bool checkField(int k) override
    {
        // Field 4 is the postal code; only the exact text XXXX is refused.
        if (k == 4 && LocPos == QLatin1String("XXXX")) {
            messages::warning(BadPostalCode);
            edits[3]->setFocus();
            return false;
        }
        return true;
    }
    bool deleteChecks() override
    {
        // No cursor once the form has closed: a step that goes on after it cannot crash.
        db::TableCursor *c = this->checkCursor(padron);
        // Any PADRON row whose locality matches refuses the delete, and this happens before the
        // question is asked.
        if (c && c->seek(db::TableCursor::Seek::Equal, { Variant::longValue(int32_t(LocCod)) })) {
            messages::warning(PadronRefused);
            return false;
        }
        return true;
    }
};

// The caller's mode holds; a mismatch with the table is an error.
class TTESTLOC : public LocalityForm<TTESTLOC>
{
public:
    TTESTLOC()
        : LocalityForm(QStringLiteral("TTESTLOC"),
            { QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"), false, false })
    {
        // The mode comes from the caller's params, so TTESTLOC opens in whatever mode the test
        // passes.
        bindModeParameter(&params.mode);
    }
};

// Moves through its table and lets the mode follow the key; it always starts in update mode.
class TTESTNAV : public LocalityForm<TTESTNAV>
{
public:
    // No mode binding: the tests show it in update mode on an existing key and switching to insert
    // on a missing one.
    TTESTNAV()
        : LocalityForm(QStringLiteral("TTESTNAV"),
            { QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"), true, true })
    { }
};

struct Row
{
    // These defaults are left in place when found is false.
    qint64 prov = 0;
    QString des;
    QString pos;
    bool found = false;
};

class TransactionFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.main().activateWindow();
        QApplication::processEvents();
        // A short busy wait, so a row locked by the second connection is reported quickly instead
        // of stalling the test.
        AppDb()->setBusyTimeout(50);
    }

    void addLocality(db::Database &d, int code, int prov, const QString &des, const QString &pos)
    {
        // Uses bound parameters. A failed insert ends only this helper, not the test.
        ASSERT_TRUE(d.execute(QStringLiteral("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, "
                                             "LocPos) VALUES (?, ?, ?, ?)"),
            { Variant(code), Variant(prov), Variant(des), Variant(pos) }));
    }

    Row row(int code)
    {
        // A fresh cursor on the application database, independent of the form's, so it reads what
        // has been committed.
        db::TableCursor c(
            *AppDb(), QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"), true);
        EXPECT_TRUE(c.open());
        Row r;
        r.found = c.seek(db::TableCursor::Seek::Equal, { Variant(code) });
        if (r.found) {
            r.prov = c.number(QStringLiteral("LocProv"));
            r.des = c.text(QStringLiteral("LocDes"));
            r.pos = c.text(QStringLiteral("LocPos"));
        }
        return r;
    }

    // Runs a step on the open form once its modal wait runs; a step that leaves the form open
    // is followed by the next, and the last one closes what is left so no test can hang.
    template <class Form> void whileOpen(std::function<void(Form &)> step, int ms = 0)
    {
        // context is the receiver, so a step whose timer has not fired is dropped when the fixture
        // ends. With 0 ms, the step runs as soon as QVObjDsp's wait processes events. An ASSERT
        // inside ends the step only.
        QTimer::singleShot(ms, &context, [step] {
            Form *form = Panel::openedInstance<Form>();
            ASSERT_NE(form, nullptr);
            step(*form);
        });
    }
    template <class Form> void closeAfter(int ms = 200)
    {
        // A safety net: by 200 ms the step has normally closed the form; if not, requestExit and
        // checkExit end it so QVObjDsp returns. It does nothing once the form is gone.
        QTimer::singleShot(ms, &context, [] {
            if (Form *form = Panel::openedInstance<Form>()) {
                form->requestExit();
                form->checkExit();
            }
        });
    }

    // Members are destroyed in reverse order: context first, which cancels pending steps, then the
    // frame, and the test database last.
    TestDatabase database;
    FrameFixture frame;
    QObject context;
};

} // namespace

TEST_F(TransactionFormTest, InsertOnAnExistingKeyShowsTheRowAndOnlyCancelLeaves)
{
    // Key 5 already exists, but the caller asks to insert it.
    addLocality(*AppDb(), 5, 2, QStringLiteral("SALTA"), QStringLiteral("4400"));
    bool stillOpen = false;
    QString shown, status;
    whileOpen<TTESTLOC>([&](TTESTLOC &f) {
        shown = f.edits[2]->text();
        status = frame.main().statusText(1);
        QTest::mouseClick(f.confirm, Qt::LeftButton);
        stillOpen = Panel::openedInstance<TTESTLOC>() != nullptr;
        f.cancel->click();
    });
    closeAfter<TTESTLOC>();
    LocKey key { modeOf("INS"), 5 };
    TTESTLOC::QVObjDsp(key);

    EXPECT_EQ(shown, "SALTA");
    EXPECT_EQ(status, "Inserta"); // the key validation names the mode in the status bar
    EXPECT_TRUE(stillOpen);
    // The existing key is reported twice although Grabar is clicked only once. Only Cancelar
    // closed the form, and the row stays as it was.
    EXPECT_EQ(frame.messages().texts(),
        (QStringList { "Ya existe el registro", "Ya existe el registro" }));
    EXPECT_EQ(TransactionForm::modeCode(key.mode), "INS");
    EXPECT_EQ(key.LocCod, 5);
    EXPECT_EQ(row(5).des, "SALTA");
    EXPECT_FALSE(AppDb()->inTransaction());
}

TEST_F(TransactionFormTest, MissingKeyInUpdateDeleteOrDisplayIsReportedAndTheFormCloses)
{
    // Key 7 is never inserted; in each mode it is reported as missing and the form closes without
    // help.
    for (const char *mode : { "UPD", "DLT", "DSP" }) {
        SCOPED_TRACE(mode);
        frame.messages().clear();
        closeAfter<TTESTLOC>(); // only if the form failed to close by itself
        LocKey key { modeOf(QString::fromLatin1(mode)), 7 };
        TTESTLOC::QVObjDsp(key);
        EXPECT_EQ(frame.messages().texts(), QStringList { "No se encontro el registro" });
        EXPECT_EQ(Panel::openedInstance<TTESTLOC>(), nullptr);
        EXPECT_EQ(key.LocCod, 7);
    }
    EXPECT_FALSE(row(7).found);
}

TEST_F(TransactionFormTest, UpdateStoresTheEditedRowAndHandsTheKeyBack)
{
    addLocality(*AppDb(), 5, 2, QStringLiteral("SALTA"), QStringLiteral("4400"));
    whileOpen<TTESTLOC>([&](TTESTLOC &f) {
        EXPECT_EQ(f.edits[2]->text(), "SALTA"); // the first field entry loaded the row
        EXPECT_EQ(f.province->currentText(), "Provincia 2");
        EXPECT_FALSE(f.edits[0]->isEnabled());
        f.province->setFocus(Qt::TabFocusReason);
        // Index 2 is the province with key 3, checked below as prov 3.
        f.province->setCurrentIndex(2);
        f.type(3, QStringLiteral("salta capital"));
        f.type(4, QStringLiteral("4401"));
        // Enter in a field moves on and confirms nothing; Enter on the confirm button confirms.
        QTest::keyClick(f.edits[3], Qt::Key_Return);
        EXPECT_NE(Panel::openedInstance<TTESTLOC>(), nullptr);
        EXPECT_TRUE(f.confirm->hasFocus());
        QTest::keyClick(f.confirm, Qt::Key_Return);
    });
    closeAfter<TTESTLOC>();
    LocKey key { modeOf("UPD"), 5 };
    TTESTLOC::QVObjDsp(key);

    EXPECT_TRUE(frame.messages().texts().isEmpty())
        << frame.messages().texts().join('|').toStdString();
    const Row r = row(5);
    // Field 3 was typed in lower case and is stored upper-cased.
    EXPECT_EQ(r.des, "SALTA CAPITAL");
    EXPECT_EQ(r.pos, "4401");
    EXPECT_EQ(r.prov, 3);
    EXPECT_EQ(TransactionForm::modeCode(key.mode), "UPD");
    EXPECT_EQ(key.LocCod, 5);
    EXPECT_FALSE(AppDb()->inTransaction());
}

TEST_F(TransactionFormTest, RowLockedElsewhereIsReservedAndStoredOnceTheLockGoes)
{
    addLocality(*AppDb(), 5, 2, QStringLiteral("SALTA"), QStringLiteral("4400"));
    auto second = database.openSecond();
    bool openAfterLock = false, lockReleased = false;
    whileOpen<TTESTLOC>([&](TTESTLOC &f) {
        f.type(3, QStringLiteral("NUEVA"));
        // While this transaction is open, the click is refused with "Registro reservado por otro".
        // The form stays open with the typed text and holds no transaction of its own.
        ASSERT_TRUE(second->beginTrans());
        QTest::mouseClick(f.confirm, Qt::LeftButton);
        openAfterLock = Panel::openedInstance<TTESTLOC>() != nullptr;
        lockReleased = !AppDb()->inTransaction();
        EXPECT_EQ(f.edits[2]->text(), "NUEVA");
        // Once the other transaction ends, the same click stores the row.
        second->rollbackTrans();
        QTest::mouseClick(f.confirm, Qt::LeftButton);
    });
    closeAfter<TTESTLOC>();
    LocKey key { modeOf("UPD"), 5 };
    TTESTLOC::QVObjDsp(key);

    EXPECT_TRUE(openAfterLock);
    EXPECT_TRUE(lockReleased);
    EXPECT_EQ(frame.messages().texts(), QStringList { "Registro reservado por otro" });
    EXPECT_EQ(row(5).des, "NUEVA");
}

TEST_F(TransactionFormTest, RowChangedMeanwhileIsNotOverwrittenAndIsShownAtTheNextEntry)
{
    addLocality(*AppDb(), 5, 2, QStringLiteral("SALTA"), QStringLiteral("4400"));
    auto second = database.openSecond();
    bool openAfterChange = false;
    QString desAfterMessage, posAtNextEntry, desAtNextEntry;
    whileOpen<TTESTLOC>([&](TTESTLOC &f) {
        f.type(3, QStringLiteral("MIA"));
        // Another connection changes the postal code after the form loaded the row.
        ASSERT_TRUE(second->execute(QStringLiteral("UPDATE LOCALIDAD SET LocPos = '9999' "
                                                   "WHERE LocCod = 5")));
        // The click is refused with an information message, the typed name is kept and nothing is
        // written.
        QTest::mouseClick(f.confirm, Qt::LeftButton);
        openAfterChange = Panel::openedInstance<TTESTLOC>() != nullptr;
        desAfterMessage = f.edits[2]->text();
        EXPECT_FALSE(AppDb()->inTransaction());
        // The next field entry validates the key again and shows the row as it now is.
        f.edits[3]->setFocus(Qt::TabFocusReason);
        posAtNextEntry = f.edits[3]->text();
        desAtNextEntry = f.edits[2]->text();
        // Typed again because the reload replaced MIA; the second click then stores MIA over the
        // row as it now is, keeping 9999.
        f.type(3, QStringLiteral("MIA"));
        QTest::mouseClick(f.confirm, Qt::LeftButton);
    });
    closeAfter<TTESTLOC>();
    LocKey key { modeOf("UPD"), 5 };
    TTESTLOC::QVObjDsp(key);

    EXPECT_TRUE(openAfterChange);
    EXPECT_EQ(frame.messages().texts(), QStringList { "LOCALIDAD fue modificada." });
    EXPECT_EQ(frame.messages().shown().value(0).icon, messages::Icon::Information);
    EXPECT_EQ(desAfterMessage, "MIA");
    EXPECT_EQ(posAtNextEntry, "9999");
    EXPECT_EQ(desAtNextEntry, "SALTA");
    const Row r = row(5);
    EXPECT_EQ(r.des, "MIA");
    EXPECT_EQ(r.pos, "9999");
}

TEST_F(TransactionFormTest, DeleteAsksWithYesAsDefaultAndOnlyYesDeletes)
{
    struct Case
    {
        const char *name;
        bool referenced;
        Answer answer;
        QStringList texts;
        bool rowRemains;
    };
    const QString question = QStringLiteral("¿Realmente desea eliminar estos datos? ");
    // Without a PADRON reference, the question is asked with Yes as default and the scripted
    // answer decides. With a reference, the check refuses first and no question is asked.
    const Case cases[] = {
        { "No keeps the row", false, Answer::No, { question }, true },
        { "Yes deletes it", false, Answer::Yes, { question }, false },
        { "a check refuses before asking", true, Answer::Yes, { PadronRefused }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied so each case starts from the single locality row.
        ASSERT_TRUE(AppDb()->execute(QStringLiteral("DELETE FROM LOCALIDAD")));
        ASSERT_TRUE(AppDb()->execute(QStringLiteral("DELETE FROM PADRON")));
        addLocality(*AppDb(), 5, 2, QStringLiteral("SALTA"), QStringLiteral("4400"));
        if (c.referenced) {
            ASSERT_TRUE(AppDb()->execute(
                QStringLiteral("INSERT INTO PADRON (PadronNro, PadronLocCod) VALUES (1, 5)")));
        }
        frame.messages().clear();
        // An answer is queued only when a question will be asked; pendingAnswers() being 0 below
        // shows it was used and none was left over.
        if (!c.referenced)
            frame.messages().answer(c.answer);
        closeAfter<TTESTLOC>();
        LocKey key { modeOf("DLT"), 5 };
        TTESTLOC::QVObjDsp(key); // a form opened to delete closes by itself
        EXPECT_EQ(Panel::openedInstance<TTESTLOC>(), nullptr);
        EXPECT_EQ(frame.messages().texts(), c.texts);
        if (!c.referenced) {
            const messages::Message asked = frame.messages().shown().value(0);
            EXPECT_EQ(asked.buttons, messages::Buttons::YesNo);
            EXPECT_EQ(asked.defaultAnswer, Answer::Yes);
        }
        EXPECT_EQ(frame.messages().pendingAnswers(), 0);
        EXPECT_EQ(row(5).found, c.rowRemains);
        EXPECT_EQ(key.LocCod, 5);
        EXPECT_FALSE(AppDb()->inTransaction());
    }
}

TEST_F(TransactionFormTest, DisplayLocksInputsAndConfirmDoesNothing)
{
    addLocality(*AppDb(), 5, 2, QStringLiteral("SALTA"), QStringLiteral("4400"));
    bool locked = false, stillOpen = false;
    QString des;
    whileOpen<TTESTLOC>([&](TTESTLOC &f) {
        des = f.edits[2]->text();
        // In display mode the description is both marked locked and read-only.
        locked = QV_AXFUN::IsInputLocked(f.edits[2]) && f.edits[2]->isReadOnly();
        // Setting the bound member directly still stores nothing: the click and the move below
        // leave the row at SALTA and show no message.
        f.LocDes = QStringLiteral("OTRA");
        QTest::mouseClick(f.confirm, Qt::LeftButton);
        f.QVMoveMnu(7);
        stillOpen = Panel::openedInstance<TTESTLOC>() != nullptr;
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    closeAfter<TTESTLOC>();
    LocKey key { modeOf("DSP"), 5 };
    TTESTLOC::QVObjDsp(key);

    EXPECT_EQ(des, "SALTA");
    EXPECT_TRUE(locked);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Panel::openedInstance<TTESTLOC>(), nullptr);
    EXPECT_TRUE(frame.messages().texts().isEmpty());
    EXPECT_EQ(row(5).des, "SALTA");
    EXPECT_EQ(TransactionForm::modeCode(key.mode), "DSP");
}

TEST_F(TransactionFormTest, FailedInsertOrUpdateKeepsTheFormOpenWithItsValues)
{
    addLocality(*AppDb(), 5, 2, QStringLiteral("SALTA"), QStringLiteral("4400"));
    auto second = database.openSecond();
    // Insert: another copy of the program stores the same code first.
    bool openAfterInsert = false, inTransaction = true;
    QString kept;
    whileOpen<TTESTLOC>([&](TTESTLOC &f) {
        f.type(3, QStringLiteral("NUEVA"));
        // The other connection stores code 9 while the form is open, so the insert collides at
        // confirm.
        addLocality(*second, 9, 1, QStringLiteral("OTRA"), QString());
        QTest::mouseClick(f.confirm, Qt::LeftButton);
        openAfterInsert = Panel::openedInstance<TTESTLOC>() != nullptr;
        // The failed insert leaves no transaction open, and the typed name stays in the form.
        inTransaction = AppDb()->inTransaction();
        kept = f.edits[2]->text();
        f.cancel->click();
    });
    closeAfter<TTESTLOC>();
    LocKey ins { modeOf("INS"), 9 };
    TTESTLOC::QVObjDsp(ins);
    EXPECT_TRUE(openAfterInsert);
    EXPECT_FALSE(inTransaction);
    EXPECT_EQ(kept, "NUEVA");
    EXPECT_EQ(frame.messages().texts(), QStringList { "Ya existe el registro" });
    // The row stored by the other connection is kept as it was.
    EXPECT_EQ(row(9).des, "OTRA");

    // Update: a name longer than its column is refused by the database layer.
    frame.messages().clear();
    bool openAfterUpdate = false;
    // 31 characters, longer than the LocDes column, so the database layer refuses the update.
    const QString tooLong(31, QLatin1Char('X'));
    whileOpen<TTESTLOC>([&](TTESTLOC &f) {
        f.type(3, tooLong);
        QTest::mouseClick(f.confirm, Qt::LeftButton);
        openAfterUpdate = Panel::openedInstance<TTESTLOC>() != nullptr;
        inTransaction = AppDb()->inTransaction();
        kept = f.edits[2]->text();
        // Corrected, the same form stores it.
        f.type(3, QStringLiteral("CORTA"));
        QTest::mouseClick(f.confirm, Qt::LeftButton);
    });
    closeAfter<TTESTLOC>();
    LocKey upd { modeOf("UPD"), 5 };
    TTESTLOC::QVObjDsp(upd);
    EXPECT_TRUE(openAfterUpdate);
    EXPECT_FALSE(inTransaction);
    EXPECT_EQ(kept, tooLong);
    ASSERT_EQ(frame.messages().texts().size(), 1);
    // The message starts with the database layer's error number; the text after it is not checked.
    EXPECT_TRUE(frame.messages().texts()[0].startsWith("Error No.  3163 : "))
        << frame.messages().texts()[0].toStdString();
    EXPECT_EQ(row(5).des, "CORTA");
}

TEST_F(TransactionFormTest, NavigatingFormFollowsTheKeyAndHandsItsParametersBackUnchanged)
{
    // Codes 3, 5 and 8, with equal province keys and descriptions "LOC 3", "LOC 5" and "LOC 8".
    for (int code : { 3, 5, 8 })
        addLocality(*AppDb(), code, code, QStringLiteral("LOC %1").arg(code), QString());
    QString atStart, afterNext, pastEnd, modeAfterFirst;
    whileOpen<TTESTNAV>([&](TTESTNAV &f) {
        atStart = f.edits[0]->text() + "/" + f.edits[2]->text();
        frame.main().runAction(QStringLiteral("Qv_next")); // the menu item "&Siguiente"
        afterNext = f.edits[0]->text() + "/" + f.edits[2]->text();
        // Called on the last row, code 8; the form stays on it, as pastEnd shows.
        f.QVMoveMnu(1);
        pastEnd = f.edits[0]->text() + "/" + f.edits[2]->text();
        // After this move, the confirmed name lands in row 3, the lowest code, and the mode is
        // update.
        f.QVMoveMnu(2);
        modeAfterFirst = TransactionForm::modeCode(f.mode);
        f.type(3, QStringLiteral("PRIMERA"));
        frame.main().runAction(QStringLiteral("Qv_confirm"));
    });
    closeAfter<TTESTNAV>();
    // The key is handed back as 5 although the form moved to 8 and then to 3.
    LocKey key { {}, 5 };
    TTESTNAV::QVObjDsp(key);

    EXPECT_EQ(atStart, "5/LOC 5"); // the entry of the first field showed the caller's key
    EXPECT_EQ(afterNext, "8/LOC 8");
    EXPECT_EQ(pastEnd, "8/LOC 8");
    EXPECT_EQ(modeAfterFirst, "UPD");
    EXPECT_EQ(row(3).des, "PRIMERA");
    EXPECT_EQ(row(5).des, "LOC 5");
    EXPECT_EQ(key.LocCod, 5);
    EXPECT_TRUE(frame.messages().texts().isEmpty());
}

TEST_F(TransactionFormTest, NavigatingFormOnAMissingKeyInsertsIt)
{
    QString mode;
    whileOpen<TTESTNAV>([&](TTESTNAV &f) {
        mode = TransactionForm::modeCode(f.mode);
        f.type(3, QStringLiteral("NUEVA"));
        f.type(4, QStringLiteral("1000"));
        QTest::mouseClick(f.confirm, Qt::LeftButton);
    });
    closeAfter<TTESTNAV>();
    // Code 4 is not in the table, so the form switches to insert and the confirm creates the row.
    LocKey key { {}, 4 };
    TTESTNAV::QVObjDsp(key);

    EXPECT_EQ(mode, "INS");
    const Row r = row(4);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.des, "NUEVA");
    EXPECT_EQ(r.pos, "1000");
}

TEST_F(TransactionFormTest, TabbingOntoConfirmAfterAChangeValidatesWithoutWriting)
{
    addLocality(*AppDb(), 5, 2, QStringLiteral("SALTA"), QStringLiteral("4400"));
    bool openAfterTab = false, openAfterConfirm = false;
    QString storedMeanwhile;
    whileOpen<TTESTLOC>([&](TTESTLOC &f) {
        // The refused code goes in first, then the name is changed; each tab validates the field
        // it leaves.
        f.type(4, QStringLiteral("XXXX"));
        f.type(3, QStringLiteral("OTRA"));
        QTest::keyClick(f.edits[2], Qt::Key_Tab); // into the postal code: the name is valid
        QTest::keyClick(f.edits[3], Qt::Key_Tab); // onto the confirm button
        // Leaving the postal code shows the first BadPostalCode and keeps the form open. The tabs
        // write nothing, so the row still reads SALTA.
        openAfterTab = Panel::openedInstance<TTESTLOC>() != nullptr;
        storedMeanwhile = row(5).des;
        f.confirm->click(); // the refused code still stops the confirmation
        openAfterConfirm = Panel::openedInstance<TTESTLOC>() != nullptr;
        // With a valid code, the same click stores both fields.
        f.type(4, QStringLiteral("4402"));
        f.confirm->click();
    });
    closeAfter<TTESTLOC>();
    LocKey key { modeOf("UPD"), 5 };
    TTESTLOC::QVObjDsp(key);

    EXPECT_TRUE(openAfterTab);
    EXPECT_TRUE(openAfterConfirm);
    EXPECT_EQ(storedMeanwhile, "SALTA");
    EXPECT_EQ(frame.messages().texts(), (QStringList { BadPostalCode, BadPostalCode }))
        << frame.messages().texts().join('|').toStdString();
    const Row r = row(5);
    EXPECT_EQ(r.des, "OTRA");
    EXPECT_EQ(r.pos, "4402");
}

// "Seleccionar" and "Eliminar Registro" are offered by a form that moves through its table, and
// by no other, where they would do nothing.
TEST_F(TransactionFormTest, OnlyAFormThatMovesThroughItsTableOffersTheRowEntries)
{
    addLocality(*AppDb(), 5, 2, QStringLiteral("SALTA"), QStringLiteral("4400"));
    // One character per entry, Qv_select then Qv_delrec: "1" when the action exists and is
    // enabled.
    const auto offered = [] {
        QString out;
        for (const char *id : { "Qv_select", "Qv_delrec" }) {
            const QVMenuBar::Item *item = FrameMenuBar().itemById(QString::fromLatin1(id));
            out += item && item->action && item->action->isEnabled() ? '1' : '0';
        }
        return out;
    };
    QString fixed, navigating;
    whileOpen<TTESTLOC>([&](TTESTLOC &) { fixed = offered(); });
    closeAfter<TTESTLOC>();
    LocKey key { modeOf("UPD"), 5 };
    TTESTLOC::QVObjDsp(key);
    whileOpen<TTESTNAV>([&](TTESTNAV &) { navigating = offered(); });
    closeAfter<TTESTNAV>();
    LocKey first { {}, 5 };
    TTESTNAV::QVObjDsp(first);
    // The fixed-mode form disables both entries even with a row loaded; the navigating form
    // enables both.
    EXPECT_EQ(fixed, "00");
    EXPECT_EQ(navigating, "11");
}

TEST_F(TransactionFormTest, DeleteFromTheMenuAnsweredNoReturnsToUpdate)
{
    addLocality(*AppDb(), 5, 2, QStringLiteral("SALTA"), QStringLiteral("4400"));
    QString modeAfterNo;
    bool openAfterNo = false;
    // The single queued No answers the delete question; the later confirm asks nothing.
    frame.messages().answer(Answer::No);
    whileOpen<TTESTNAV>([&](TTESTNAV &f) {
        QAction *entry = FrameMenuBar().itemById(QStringLiteral("Qv_delrec"))->action;
        EXPECT_TRUE(entry->isEnabled());
        // Answered No, the form stays open and goes back to update mode.
        entry->trigger();
        modeAfterNo = TransactionForm::modeCode(f.mode);
        openAfterNo = Panel::openedInstance<TTESTNAV>() != nullptr;
        f.type(3, QStringLiteral("SIGUE"));
        f.QVMoveMnu(7);
    });
    closeAfter<TTESTNAV>();
    LocKey key { {}, 5 };
    TTESTNAV::QVObjDsp(key);

    EXPECT_EQ(modeAfterNo, "UPD");
    EXPECT_TRUE(openAfterNo);
    // One question only: the later confirmation updates.
    EXPECT_EQ(frame.messages().texts(),
        QStringList { QStringLiteral("¿Realmente desea eliminar estos datos? ") });
    EXPECT_EQ(row(5).des, "SIGUE");
}

TEST_F(TransactionFormTest, AnUpdateOrDeleteWhoseCommitFailsIsShownAndStoresNothing)
{
    addLocality(*AppDb(), 5, 2, QStringLiteral("SALTA"), QStringLiteral("4400"));
    bool openAfterUpdate = false;
    whileOpen<TTESTLOC>([&](TTESTLOC &f) {
        f.type(3, QStringLiteral("OTRO NOMBRE"));
        // The fault lives until this step ends, so it covers the click. Cancel then closes the
        // form with the row untouched.
        disk_faults::FullDisk full;
        QTest::mouseClick(f.confirm, Qt::LeftButton);
        openAfterUpdate = Panel::openedInstance<TTESTLOC>() != nullptr;
        f.cancel->click();
    });
    closeAfter<TTESTLOC>();
    LocKey upd { modeOf("UPD"), 5 };
    TTESTLOC::QVObjDsp(upd);
    EXPECT_TRUE(openAfterUpdate);
    ASSERT_EQ(frame.messages().texts().size(), 1);
    EXPECT_TRUE(frame.messages().texts()[0].startsWith("Error No. "))
        << frame.messages().texts()[0].toStdString();
    EXPECT_EQ(row(5).des, "SALTA");
    EXPECT_FALSE(AppDb()->inTransaction());

    frame.messages().clear();
    frame.messages().answer(Answer::Yes);
    {
        // Here the fault covers the whole delete run, question included. The scripted Yes answers
        // the question and the commit fails, so the texts are the question and then the error.
        disk_faults::FullDisk full;
        closeAfter<TTESTLOC>();
        LocKey del { modeOf("DLT"), 5 };
        TTESTLOC::QVObjDsp(del);
    }
    ASSERT_EQ(frame.messages().texts().size(), 2);
    EXPECT_TRUE(frame.messages().texts()[1].startsWith("Error No. "))
        << frame.messages().texts()[1].toStdString();
    // The row survives and no transaction remains open.
    EXPECT_TRUE(row(5).found);
    EXPECT_FALSE(AppDb()->inTransaction());
}
