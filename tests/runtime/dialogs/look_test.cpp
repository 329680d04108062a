#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/modal.h"
#include "runtime/dialogs/qv_mcal_mod.h"
#include "runtime/dialogs/qvcmddlg_mod.h"
#include "runtime/settings/language.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class SpanishTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(language::useSpanish()); }
    void TearDown() override { language::useDefault(); }
};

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
        modal::ScopedRunner runner([&](QDialog &d) {
            for (auto *b : d.findChildren<QPushButton *>())
                buttons << b->text().remove(QLatin1Char('&'));
            return int(QMessageBox::No);
        });
        EXPECT_FALSE(messages::askYesNo(QStringLiteral("¿Continuar?")));
        messages::show(QStringLiteral("Listo"), QString(), messages::Buttons::OkCancel);
    }
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList { "Aceptar", "Cancelar", "No", "Sí" }));

    QString month, weekday;
    {
        modal::ScopedRunner runner([&](QDialog &d) {
            auto *calendar = d.findChild<QCalendarWidget *>();
            month = calendar->locale().standaloneMonthName(3);
            weekday = calendar->locale().dayName(1, QLocale::ShortFormat);
            return int(QDialog::Rejected);
        });
        qv_mcal_mod::PromptDate(
            QStringLiteral("15/03/2024"), QStringLiteral("dd/mm/yyyy"), nullptr);
    }
    EXPECT_EQ(month.toLower(), "marzo");
    EXPECT_EQ(weekday.toLower().remove(QLatin1Char('.')), "lun");

    QStringList shown;
    {
        modal::ScopedRunner runner([&](QDialog &d) {
            shown = texts(d);
            return int(QDialog::Rejected);
        });
        QString path;
        int rc = 0;
        QVCMDDLG_MOD::BrowseFolder(path, QString(), QStringLiteral("Carpeta"), &rc);
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("Cancelar"))) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Cancel")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Look in:")));
}

TEST(MessageBoxLook, ADialogFrameWithItsTitleReadable)
{
    struct Case
    {
        QString title;
        QString text;
    };
    const Case cases[] = {
        { QStringLiteral("KOLVA"), QStringLiteral("Ok") },
        { QStringLiteral("Confirmación de eliminación de la localidad seleccionada"),
            QStringLiteral("¿Eliminar?") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        Qt::WindowFlags flags;
        int width = 0;
        modal::ScopedRunner runner([&](QDialog &d) {
            flags = d.windowFlags();
            d.show();
            width = d.width();
            return int(QMessageBox::Ok);
        });
        messages::show(c.text, c.title);
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_GE(width, modal::titleWidth(c.title));
    }
}
