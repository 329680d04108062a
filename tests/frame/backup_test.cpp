/*
 * Tests for saving and restoring the program's password-protected database through
 * PSALVABASE_MOD::Execute, where 1 saves a copy and 2 restores one. Each test starts from
 * BackupTest's SetUp, which points the installation at a temporary data folder, reopens AppDb,
 * upgrades it and inserts agents S-A1 and S-A2. File dialogs are answered by choose through a
 * scoped modal runner. Outcomes are read from the fixture's recorded messages, its count of
 * program ends, AppDb and the files left in each folder. A restore ends the program and leaves
 * AppDb null, so a test reopens it with ReopenAppDb before reading further.
 */
#include "frame/panel.h"
#include "frame/pinicio_mod.h"
#include "frame/psalvabase_mod.h"
#include "frame/qv_disp_mod.h"
#include "frame/qv_disp_mod_main.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/modal.h"
#include "support/frame_fixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Used by SetUp and save, and as agentsIn's default; a copy opened with any other password is
// expected not to open.
const QString Password = QStringLiteral("clave-de-esta-instalación");

QStringList agentCodes(db::Database &d)
{
    QStringList out;
    // Walks MAESTRO in the order of index IMAESTRO, so the codes come back sorted by that index
    // rather than by insertion.
    db::TableCursor c(d, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
    // A single marker entry instead of an empty list lets a failed comparison show that the table
    // could not be read, not that it held no agents.
    if (!c.open())
        return { QStringLiteral("<unreadable>") };
    for (; !c.eof(); c.moveNext())
        out << c.text(QStringLiteral("MaeAgente")).trimmed();
    return out;
}

void addAgent(db::Database &d, const QString &code)
{
    // ASSERT_TRUE in a void helper returns only from the helper; the calling test goes on after a
    // failed insert.
    ASSERT_TRUE(
        d.execute(QStringLiteral("INSERT INTO MAESTRO (MaeAgente, MaeNombre) VALUES (?, ?)"),
            { Variant(code), Variant(QStringLiteral("Escribanía ") + code) }));
}

QStringList agentsIn(const QString &file, const QString &password = Password)
{
    db::DbError e;
    // ReadWrite, not Create: a missing file, a file that is not a database or a wrong password
    // yields null and the "<does not open>" marker.
    auto d = db::Database::open(file, password, db::Database::OpenMode::ReadWrite, &e);
    if (!d)
        return { QStringLiteral("<does not open>") };
    return agentCodes(*d);
}

// The dialogs answered as a user would: the folder or file chosen, or cancelled (empty).
modal::Runner choose(const QString &path)
{
    // An empty path rejects the dialog as a cancel. Otherwise the dialog opens in the parent
    // folder with the path selected. For save, the path is the saves folder itself, so its parent
    // is shown and the folder is chosen.
    return [path](QDialog &d) {
        // The cast relies on every dialog this runner answers being a QFileDialog.
        auto &fd = static_cast<QFileDialog &>(d);
        if (path.isEmpty()) {
            d.reject();
            return d.result();
        }
        fd.setDirectory(QFileInfo(path).absolutePath());
        fd.selectFile(path);
        d.accept();
        return d.result();
    };
}

// A list left open, with the caption a clerk sees.
template <int N> class OpenList : public PlainPanel<OpenList<N>>
{
public:
    // The names WTESTLIST1 and WTESTLIST2 keep the two instantiations separate panels. Their
    // titles are the captions the restore refusal lists.
    OpenList()
        : PlainPanel<OpenList<N>>(QStringLiteral("WTESTLIST%1").arg(N), Panel::Menu::Default, false)
    {
        this->setWindowTitle(N == 1 ? QStringLiteral("Agentes de Percepción")
                                    : QStringLiteral("Tabla de Vencimientos"));
    }
};

// An installation as the start-up leaves it: its data folder, its password and AppDb open on
// the upgraded database, with agents A1 and A2.
class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The installation must be set before ReopenAppDb, which opens the database in that data
        // folder with this password.
        QV_DISP_MOD::setInstallation(data.path(), Password);
        QString message;
        ASSERT_TRUE(QV_DISP_MOD::ReopenAppDb(&message)) << message.toStdString();
        // The upgrade runs before the inserts, so MAESTRO has the program's layout when the agents
        // are added.
        ASSERT_TRUE(PINICIO_MOD::UpgradeDatabase(*AppDb()));
        addAgent(*AppDb(), QStringLiteral("S-A1"));
        addAgent(*AppDb(), QStringLiteral("S-A2"));
    }
    // Closes AppDb before the members, and with them the temporary folders, are destroyed.
    void TearDown() override { QV_DISP_MOD::CloseAppDb(); }

    // Where a save into the saves folder is expected to put its copy.
    QString backupFile() const { return QDir(saves.path()).filePath(PSALVABASE_MOD::BackupName); }
    void save()
    {
        // The runner answers dialogs only while it is in scope, so it covers just the dialogs
        // opened by this Execute(1).
        modal::ScopedRunner runner(choose(saves.path()));
        PSALVABASE_MOD::Execute(1);
    }

    // Holds the live database; restores replace the file here.
    QTemporaryDir data;
    // Receives the copies that save writes.
    QTemporaryDir saves;
    FrameFixture frame;
};

} // namespace

TEST_F(BackupTest, SavedCopyOpensWithThePasswordAndHoldsTheSameRows)
{
    // The database of a later start: an existing file, opened without creating anything.
    QString message;
    // Reopening on the existing file gives the state of a later start, not the one SetUp created.
    ASSERT_TRUE(QV_DISP_MOD::ReopenAppDb(&message)) << message.toStdString();
    save();
    EXPECT_EQ(frame.messages().texts(), QStringList { "Datos Salvados" });
    EXPECT_EQ(agentsIn(backupFile()), (QStringList { "S-A1", "S-A2" }));
    // The same copy opened with another password must fail, so it is protected by the
    // installation's password.
    EXPECT_EQ(agentsIn(backupFile(), QStringLiteral("otra")), QStringList { "<does not open>" });
    // Only the copy is left in the folder, and the program goes on with its database.
    EXPECT_EQ(
        QDir(saves.path()).entryList(QDir::Files), QStringList { PSALVABASE_MOD::BackupName });
    // No group or other permission bits: only the owner may read or write the copy.
    EXPECT_FALSE(QFile::permissions(backupFile())
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther));
    ASSERT_NE(AppDb(), nullptr);
    // AppDb stays open and writable after a save; S-A3 then shows up only in the second copy.
    addAgent(*AppDb(), QStringLiteral("S-A3"));

    // A second save replaces the first copy.
    frame.messages().clear();
    save();
    EXPECT_EQ(frame.messages().texts(), QStringList { "Datos Salvados" });
    EXPECT_EQ(agentsIn(backupFile()), (QStringList { "S-A1", "S-A2", "S-A3" }));
}

TEST_F(BackupTest, CancelledOrFailedSaveSaysSoAndNeverDatosSalvados)
{
    {
        // An empty choice cancels the folder dialog, so the only message is "Cancelado".
        modal::ScopedRunner runner(choose(QString()));
        PSALVABASE_MOD::Execute(1);
    }
    EXPECT_EQ(frame.messages().texts(), QStringList { "Cancelado" });

    // A folder where the copy cannot be put in place (a folder of that name is in the way).
    ASSERT_TRUE(QDir(saves.path()).mkpath(PSALVABASE_MOD::BackupName + QStringLiteral("/x")));
    frame.messages().clear();
    save();
    ASSERT_EQ(frame.messages().texts().size(), 1);
    EXPECT_TRUE(
        frame.messages().texts()[0].startsWith(QStringLiteral("No se pudieron salvar los datos en ")
            + QDir::toNativeSeparators(backupFile())));
    // No temporary copy is left behind after the failure.
    EXPECT_EQ(QDir(saves.path()).entryList(QDir::Files), QStringList());
    // The reason is Spanish too; the system's own words may only follow.
    EXPECT_TRUE(
        frame.messages().texts()[0].section('\n', 1, 1).startsWith("No se puede poner la copia"))
        << frame.messages().texts()[0].toStdString();

    // A folder that does not exist (gone since it was chosen).
    QString message;
    // Calling SaveCopy directly with a folder that does not exist yields false and a message, with
    // no dialog involved.
    EXPECT_FALSE(
        PSALVABASE_MOD::SaveCopy(*AppDb(), Password, saves.filePath("no-existe"), &message));
    EXPECT_TRUE(message.startsWith("No se pudieron salvar los datos en"));
    EXPECT_TRUE(message.section('\n', 1, 1).startsWith("No se puede crear la copia "))
        << message.toStdString();
}

TEST_F(BackupTest, RestoreOfAGoodBackupBringsItsRowsBackAfterTheRestart)
{
    save();
    // Adding S-A3 and deleting S-A1 after the save makes the restore's effect visible: the result
    // must be S-A1 and S-A2 again.
    addAgent(*AppDb(), QStringLiteral("S-A3"));
    ASSERT_TRUE(AppDb()->execute(QStringLiteral("DELETE FROM MAESTRO WHERE MaeAgente = 'S-A1'")));
    frame.messages().clear();
    {
        modal::ScopedRunner runner(choose(backupFile()));
        PSALVABASE_MOD::Execute(2);
    }
    EXPECT_EQ(frame.messages().texts(),
        (QStringList { "Para Restaurar la Base de Datos el aplicativo después se cerrará!",
            "Datos Restaurados. El aplicativo se cerrará. Vuelva a ingresar!" }));
    // One program end and a null AppDb: the restore closes the database and ends the program.
    EXPECT_EQ(frame.programEnds(), 1);
    EXPECT_EQ(AppDb(), nullptr);
    // The backup stays as it was; the data folder holds the restored database alone.
    EXPECT_EQ(agentsIn(backupFile()), (QStringList { "S-A1", "S-A2" }));
    // Only the restored file remains; no temporary copy or journal is left beside it.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList { "QV_DATA.MDB" });

    QString message;
    ASSERT_TRUE(QV_DISP_MOD::ReopenAppDb(&message)) << message.toStdString();
    EXPECT_EQ(agentCodes(*AppDb()), (QStringList { "S-A1", "S-A2" }));
}

TEST_F(BackupTest, DamagedOrForeignFilesAreRefusedAndChangeNothing)
{
    save();
    QTemporaryDir other;
    auto file = [&](const char *name, const QByteArray &bytes) {
        const QString path = other.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    };
    QFile backup(backupFile());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    QByteArray damaged = backup.readAll();
    // Alters 64 bytes starting at the middle of a good copy, so the file keeps its header but its
    // content is damaged.
    for (qsizetype i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i)
        damaged[i] = char(damaged[i] ^ 0x5a);
    // A database of another installation: another password.
    const QString foreign = other.filePath(QStringLiteral("OTRA.MDB"));
    {
        db::DbError e;
        auto d = db::Database::open(
            foreign, QStringLiteral("otra clave"), db::Database::OpenMode::Create, &e);
        // The program's schema under another password, so it cannot be opened with this
        // installation's password.
        ASSERT_TRUE(d && PINICIO_MOD::UpgradeDatabase(*d));
    }
    // A database with this password that is not the program's.
    const QString stranger = other.filePath(QStringLiteral("AJENA.MDB"));
    {
        db::DbError e;
        auto d = db::Database::open(stranger, Password, db::Database::OpenMode::Create, &e);
        // Opens with this password but holds only an unrelated table.
        ASSERT_TRUE(d && d->execute(QStringLiteral("CREATE TABLE T (x)")));
    }
    // Databases with this password and tables named as the program's that are not its own.
    auto lookalike = [&](const char *name, const QStringList &statements) {
        const QString path = other.filePath(QString::fromLatin1(name));
        db::DbError e;
        auto d = db::Database::open(path, Password, db::Database::OpenMode::Create, &e);
        EXPECT_TRUE(d && PINICIO_MOD::UpgradeDatabase(*d));
        if (!d)
            return path;
        for (const QString &sql : statements)
            EXPECT_TRUE(d->execute(sql, {}, &e)) << e.text.toStdString();
        return path;
    };
    const QString candidates[] = { file("DANADA.MDB", damaged),
        file("CORTADA.MDB", damaged.left(damaged.size() / 3)),
        file("TEXTO.MDB", "esto no es una base de datos\n"), file("VACIA.MDB", QByteArray()),
        foreign, stranger, lookalike("TABLA_DE_MAS.MDB", { "CREATE TABLE CLIENTES (x INTEGER)" }),
        lookalike("CAMPO_DE_MAS.MDB", { "ALTER TABLE MAESTRO ADD COLUMN Saldo INTEGER" }),
        lookalike("OTRO_TIPO.MDB",
            { "DROP TABLE FERIADO", "CREATE TABLE FERIADO (FeriadoFecha TEXT(10))" }),
        lookalike("INDICE_DE_MAS.MDB", { "CREATE INDEX ISALDO ON MAESTRO (MaeNombre)" }) };

    const QString live = QV_DISP_MOD::DatabaseFile();
    for (const QString &candidate : candidates) {
        SCOPED_TRACE(candidate.toStdString());
        frame.messages().clear();
        {
            modal::ScopedRunner runner(choose(candidate));
            PSALVABASE_MOD::Execute(2);
        }
        const QStringList texts = frame.messages().texts();
        // Each refusal gives exactly two messages: the restart warning, then a text naming the
        // file and ending "No se restauró nada.".
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts[1].contains(QDir::toNativeSeparators(candidate)));
        EXPECT_TRUE(texts[1].endsWith("No se restauró nada."));
        EXPECT_EQ(frame.programEnds(), 0);
        ASSERT_NE(AppDb(), nullptr);
        EXPECT_EQ(agentCodes(*AppDb()), (QStringList { "S-A1", "S-A2" }));
        // A refused candidate leaves no *.tmp* file in the data folder.
        EXPECT_EQ(QDir(data.path()).entryList({ "*.tmp*" }, QDir::Files), QStringList());
    }
    // Opening the live file directly confirms that the data on disk is unchanged, not just the
    // open connection.
    EXPECT_EQ(agentsIn(live), (QStringList { "S-A1", "S-A2" }));
}

TEST_F(BackupTest, AnOlderVersionsDatabaseIsRestoredAndBroughtForward)
{
    // Without tables and an index that later versions added.
    QTemporaryDir other;
    const QString older = other.filePath(QStringLiteral("VIEJA.MDB"));
    {
        db::DbError e;
        auto d = db::Database::open(older, Password, db::Database::OpenMode::Create, &e);
        // Starts from the current schema, then removes CONSTANCIA, PADRONULT and IMAESTRO2 to
        // stand as a database from before they existed.
        ASSERT_TRUE(d && PINICIO_MOD::UpgradeDatabase(*d));
        addAgent(*d, QStringLiteral("S-V1"));
        ASSERT_TRUE(d->dropTable(QStringLiteral("CONSTANCIA")));
        ASSERT_TRUE(d->dropTable(QStringLiteral("PADRONULT")));
        ASSERT_TRUE(d->dropIndex(QStringLiteral("IMAESTRO2")));
        // Rows 4 and 7: after the restore, PADRONULT must be rebuilt with 7, the highest
        // PadronNro.
        ASSERT_TRUE(d->execute(QStringLiteral(
            "INSERT INTO PADRON (PadronNro, PadronNomCont) VALUES (4, 'ÑANDU'), (7, 'OCAMPO')")));
    }
    {
        modal::ScopedRunner runner(choose(older));
        PSALVABASE_MOD::Execute(2);
    }
    EXPECT_EQ(frame.programEnds(), 1);
    QString message;
    ASSERT_TRUE(QV_DISP_MOD::ReopenAppDb(&message)) << message.toStdString();
    EXPECT_EQ(agentCodes(*AppDb()), QStringList { "S-V1" });
    // The upgrade that follows the restore recreates the removed table.
    EXPECT_TRUE(AppDb()->hasTable(QStringLiteral("CONSTANCIA")));
    // The number of the highest taxpayer stays given.
    db::TableCursor given(
        *AppDb(), QStringLiteral("PADRONULT"), QStringLiteral("IPADRONULT"), true);
    ASSERT_TRUE(given.open());
    EXPECT_EQ(given.number(QStringLiteral("PadronUltNro")), 7);
}

TEST_F(BackupTest, RestoreCancelledOrWithOtherPanelsOpenChangesNothing)
{
    {
        modal::ScopedRunner runner(choose(QString()));
        PSALVABASE_MOD::Execute(2);
    }
    // Cancelling the file choice after the warning gives "Cancela".
    EXPECT_EQ(frame.messages().texts(),
        (QStringList {
            "Para Restaurar la Base de Datos el aplicativo después se cerrará!", "Cancela" }));

    // Two lists open that read the database: the refusal names them.
    OpenList<1>::QVObjDsp();
    // With two panels open, Execute(2) refuses before the restart warning, so no runner is needed.
    // The captions are listed in the order the panels were opened.
    OpenList<2>::QVObjDsp();
    frame.messages().clear();
    PSALVABASE_MOD::Execute(2);
    EXPECT_EQ(frame.messages().texts(),
        QStringList { "Cierre las demás ventanas del aplicativo antes de restaurar la base de "
                      "datos.\nVentanas abiertas: Agentes de Percepción, Tabla de Vencimientos." });
    EXPECT_NE(AppDb(), nullptr);
    // Closes the lists so that later tests do not start with panels open.
    FrameFixture::closeOpenPanels();
}

TEST_F(BackupTest, ASaveRemovesWhatAKilledSaveLeftAndNothingElse)
{
    const auto put = [](const QString &folder, const QString &name) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first 16 bytes of a SQLite file, so each planted file begins like a database.
        f.write(QByteArray("SQLite format 3\0", 16));
    };
    // What a save killed half-way leaves: its temporary copy, named as a save names it, and the
    // journals of that copy.
    const QStringList leftovers
        = { "QV_DATABKP.MDB.tmp0123abcd", "QV_DATABKP.MDB.tmp0123abcd-journal",
              "QV_DATABKP.MDB.tmpdeadbeef-wal", "QV_DATABKP.MDB.tmpdeadbeef-shm" };
    // Files of the user's that only look alike.
    const QStringList others = { "QV_DATABKP.MDB.tmp0123abc", "QV_DATABKP.MDB.tmp0123abcde",
        "QV_DATABKP.MDB.tmp0123ABCD", "QV_DATABKP.MDB.tmpxyz12345", "OTRO.MDB.tmp0123abcd",
        "QV_DATABKP.MDB.tmp0123abcd-journal.bak", "QV_DATABKP.MDB.tmp0123abcd.txt",
        "xQV_DATABKP.MDB.tmp0123abcd", "QV_DATA.MDB.tmp0123abcd", "qv_databkp.mdb.tmp0123abcd" };
    for (const QString &name : leftovers + others)
        put(saves.path(), name);
    save();
    EXPECT_EQ(frame.messages().texts(), QStringList { "Datos Salvados" });
    QStringList expected = others + QStringList { PSALVABASE_MOD::BackupName };
    expected.sort();
    QStringList left = QDir(saves.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(agentsIn(backupFile()), (QStringList { "S-A1", "S-A2" }));

    // A restore killed half-way leaves its copy beside the database: the next restore clears it.
    for (const char *name : { "QV_DATA.MDB.tmp89abcdef", "QV_DATA.MDB.tmp89abcdef-journal" })
        put(data.path(), name);
    // A further suffix makes this file not a leftover, so it must survive.
    put(data.path(), "QV_DATA.MDB.tmp89abcdef.keep");
    frame.messages().clear();
    {
        modal::ScopedRunner runner(choose(backupFile()));
        PSALVABASE_MOD::Execute(2);
    }
    EXPECT_EQ(frame.programEnds(), 1);
    left = QDir(data.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList { "QV_DATA.MDB", "QV_DATA.MDB.tmp89abcdef.keep" }));
}

TEST_F(BackupTest, TheDatabaseInUseIsNoBackupToRestore)
{
    const QString live = QV_DISP_MOD::DatabaseFile();
    // The file itself, and the same file under another name.
    const QString linked = QDir(saves.path()).filePath("ENLACE.MDB");
    // A symbolic link gives the live file a second path; both paths must be recognised as the
    // database in use.
    ASSERT_TRUE(QFile::link(live, linked));
    for (const QString &chosen : { live, linked }) {
        SCOPED_TRACE(chosen.toStdString());
        frame.messages().clear();
        {
            modal::ScopedRunner runner(choose(chosen));
            PSALVABASE_MOD::Execute(2);
        }
        EXPECT_EQ(frame.messages().texts(),
            (QStringList { "Para Restaurar la Base de Datos el aplicativo después se cerrará!",
                QStringLiteral("El archivo %1 es la base de datos en uso, no una copia de "
                               "seguridad: elija la copia QV_DATABKP.MDB que quiere restaurar. No "
                               "se restauró nada.")
                    .arg(QDir::toNativeSeparators(chosen)) }));
        EXPECT_EQ(frame.programEnds(), 0);
        ASSERT_NE(AppDb(), nullptr);
        // A distinct agent after each refusal shows AppDb stayed open and writable: S-A3 after the
        // live path, S-A4 after the link.
        addAgent(*AppDb(), chosen == live ? "S-A3" : "S-A4");
    }
    EXPECT_EQ(agentCodes(*AppDb()), (QStringList { "S-A1", "S-A2", "S-A3", "S-A4" }));
    EXPECT_EQ(QDir(data.path()).entryList({ "*.tmp*" }, QDir::Files), QStringList());
}
