/*
 * Checks, with the language set to Spanish, what the runtime's dialogs show: standard button
 * captions, the calendar's month and day names, the folder chooser's labels, whether the file list
 * shows every caption and cell whole, and whether a message box frame has only a close button and
 * is wide enough for its title. Each test installs a modal::ScopedRunner whose callback receives
 * each dialog as it opens, copies what it needs into local variables and returns the result code
 * that ends the dialog, so no test waits for a user.
 */
#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/modal.h"
#include "runtime/dialogs/qv_mcal_mod.h"
#include "runtime/dialogs/qvcmddlg_mod.h"
#include "runtime/settings/language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

class SpanishTest : public ::testing::Test
{
protected:
    // A fatal assertion here stops the test body, so no Spanish text is ever checked against a
    // dialog in the default language.
    void SetUp() override { ASSERT_TRUE(language::useSpanish()); }
    // TearDown runs even after a failure, so tests that do not use this fixture still start in the
    // default language.
    void TearDown() override { language::useDefault(); }
};

// Searches recursively, so the list includes every button and label below w, hidden or not, in
// child order. Text on any other kind of widget is not collected, so it is never checked.
QStringList texts(const QWidget &w)
{
    QStringList out;
    for (auto *b : w.findChildren<QAbstractButton *>())
        out << b->text();
    for (auto *l : w.findChildren<QLabel *>())
        out << l->text();
    return out;
}

} // namespace

TEST_F(SpanishTest, StandardButtonsCalendarAndFileDialogSpeakSpanish)
{
    QStringList buttons;
    {
        // The runner stays installed for both boxes in this block, so buttons collects the
        // captions of both, with '&' mnemonic markers removed. It answers No to each box.
        modal::ScopedRunner runner([&](QDialog &d) {
            for (auto *b : d.findChildren<QPushButton *>())
                buttons << b->text().remove(QLatin1Char('&'));
            return int(QMessageBox::No);
        });
        // Because the runner answers No, askYesNo must return false.
        EXPECT_FALSE(messages::askYesNo(QStringLiteral("¿Continuar?")));
        // The OK/Cancel box only adds its two captions to the list; its result is ignored.
        messages::show(QStringLiteral("Listo"), QString(), messages::Buttons::OkCancel);
    }
    // Sorting makes the comparison independent of the order in which the two boxes lay out their
    // buttons.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList { "Aceptar", "Cancelar", "No", "Sí" }));

    QString month, weekday;
    {
        modal::ScopedRunner runner([&](QDialog &d) {
            auto *calendar = d.findChild<QCalendarWidget *>();
            // Qt numbers months from 1, so 3 is March and dayName(1) is Monday. The standalone
            // month form is the one a calendar header uses.
            month = calendar->locale().standaloneMonthName(3);
            weekday = calendar->locale().dayName(1, QLocale::ShortFormat);
            // Rejecting closes the date prompt without a choice; only the calendar's locale
            // matters here.
            return int(QDialog::Rejected);
        });
        qv_mcal_mod::PromptDate(
            QStringLiteral("15/03/2024"), QStringLiteral("dd/mm/yyyy"), nullptr);
    }
    EXPECT_EQ(month.toLower(), "marzo");
    // Short day names can be capitalised or end in a period depending on locale data, so both are
    // normalised before the comparison.
    EXPECT_EQ(weekday.toLower().remove(QLatin1Char('.')), "lun");

    QStringList shown;
    {
        modal::ScopedRunner runner([&](QDialog &d) {
            shown = texts(d);
            return int(QDialog::Rejected);
        });
        QString path;
        int rc = 0;
        // Only the captions captured by the runner are checked; the path and return code are not.
        QVCMDDLG_MOD::BrowseFolder(path, QString(), QStringLiteral("Carpeta"), &rc);
    }
    // On failure the message prints everything the dialog did show, joined by '|'.
    EXPECT_TRUE(shown.contains(QStringLiteral("Cancelar"))) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Cancel")));
    // These are the English captions that must not appear.
    EXPECT_FALSE(shown.contains(QStringLiteral("Look in:")));
}

// Every cell of the file list, and every caption above it, is shown whole, and the list needs no
// sideways scrolling while the screen has room: a size ("159 bytes"), a kind ("documento de texto
// sencillo") and the captions in Spanish are wider than the toolkit's columns.
TEST_F(SpanishTest, TheFileListShowsItsCaptionsAndValuesWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder and the two files make three rows, which the runner waits for before it measures
    // anything.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Escritorio")));
    // The long name and the 40000-byte size produce wider name and size cells than the short file
    // does.
    for (const auto &[name, size] : { std::pair { "FERIADOS.TXT", 159 },
             std::pair { "VENCIMIENTOS AGENTES 2024.TXT", 40000 } }) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }
    // The file dialog opens as on a desktop where none was used before: without the column
    // widths the last one kept.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Pointing user-scope native settings at the temporary folder hides any stored dialog state.
    // The scope guard points them back at the generic config location when the test ends.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const auto restore = qScopeGuard(
        [&] { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config); });
    QStringList cut;
    int rows = 0;
    // The dialog is shown so that layout and column widths are real. Each visible column's width
    // is then compared with what its caption and each of its cells need.
    modal::ScopedRunner runner([&](QDialog &d) {
        d.show();
        auto *list = d.findChild<QTreeView *>(QStringLiteral("treeView"));
        // If no tree view has this name, the callback rejects at once; rows stays 0 and the row
        // check fails.
        if (!list)
            return int(QDialog::Rejected);
        const QAbstractItemModel *model = list->model();
        // The file model fills in asynchronously, so its row count is polled for up to five
        // seconds. If the count never reaches three, rows stays 0.
        if (!QTest::qWaitFor([&] { return model->rowCount(list->rootIndex()) == 3; }, 5000))
            return int(QDialog::Rejected);
        // Lets pending layout and resize events finish before widths are read.
        QApplication::processEvents();
        rows = model->rowCount(list->rootIndex());
        QHeaderView *header = list->header();
        // Builds the style option the view would pass to its delegate, so that sizeHint measures
        // with the list's own font and icon size.
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.font = list->font();
        option.fontMetrics = list->fontMetrics();
        const int iconSide = list->style()->pixelMetric(QStyle::PM_SmallIconSize);
        option.decorationSize = QSize(iconSide, iconSide);
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QString caption = model->headerData(c, Qt::Horizontal).toString();
            // A caption counts as cut when the header wants more width than its section has.
            if (header->sectionSizeHint(c) > header->sectionSize(c))
                cut << QStringLiteral("caption ") + caption;
            for (int r = 0; r < rows; ++r) {
                const QModelIndex index = model->index(r, c, list->rootIndex());
                // For example, a cell whose hint is 70 pixels wide in a 60-pixel column is
                // recorded as its caption, ': ' and its text.
                if (list->itemDelegate()->sizeHint(option, index).width() > header->sectionSize(c))
                    cut << caption + QStringLiteral(": ") + index.data().toString();
            }
        }
        // Within the screen: a narrow one leaves the list to scroll.
        if (header->length() > list->viewport()->width()
            && d.width() < d.screen()->availableGeometry().width())
            cut << QStringLiteral("the list scrolls sideways");
        // Rejecting ends SelectFile without a choice; chosen is not checked.
        return int(QDialog::Rejected);
    });
    QString chosen;
    int rc = 0;
    QVCMDDLG_MOD::SelectFile(
        chosen, dir.path(), QStringLiteral("TXT"), QStringLiteral("Importar"), QString(), 1, rc);
    EXPECT_EQ(rows, 3);
    // On failure, every shortfall found is printed on its own line.
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

TEST(MessageBoxLook, ADialogFrameWithItsTitleReadable)
{
    struct Case
    {
        QString title;
        QString text;
    };
    // A short title and a long one; the long one needs a wider box than its short question text
    // would give.
    const Case cases[] = {
        { QStringLiteral("KOLVA"), QStringLiteral("Ok") },
        { QStringLiteral("Confirmación de eliminación de la localidad seleccionada"),
            QStringLiteral("¿Eliminar?") },
    };
    for (const Case &c : cases) {
        // Failure output names the title that failed.
        SCOPED_TRACE(c.title.toStdString());
        Qt::WindowFlags flags;
        int width = 0;
        modal::ScopedRunner runner([&](QDialog &d) {
            // The flags are read as the box was built, before it is shown.
            flags = d.windowFlags();
            d.show();
            // The width is read after show, once the box has its final size.
            width = d.width();
            return int(QMessageBox::Ok);
        });
        messages::show(c.text, c.title);
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        // modal::titleWidth gives the width the title needs, and the shown box must be at least
        // that wide.
        EXPECT_GE(width, modal::titleWidth(c.title));
    }
}
