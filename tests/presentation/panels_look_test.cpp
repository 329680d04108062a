// Every caption of the presentation panels fits its control, so nothing is cut off. With
// KOLVA_SHOT_DIR set, each panel is also saved there as a picture to be looked at.
#include "presentation/wcargapago.h"
#include "presentation/wgenerar.h"
#include "presentation/wpagosadelantados.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/frame_fixture.h"
#include "support/test_database.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Asks every visible, non-empty label for no more width than it has and every visible line edit to
// fit its text with 8 pixels to spare. Each visible button needs an icon that is no wider than the
// button. When KOLVA_SHOT_DIR is set, the whole window is saved there as a PNG named after the
// lowercased panel name.
void checkFits(Panel &panel)
{
    for (auto *label : panel.findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    }
    for (auto *edit : panel.findChildren<QLineEdit *>()) {
        if (!edit->isVisible())
            continue;
        // Measures the edit's current text, not a size hint, so it checks the value the panel
        // actually filled in.
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + 8, edit->width())
            << edit->objectName().toStdString() << ": " << edit->text().toStdString();
    }
    for (auto *button : panel.findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
        EXPECT_GE(button->width(), button->iconSize().width())
            << button->objectName().toStdString();
    }
    const QString dir = qEnvironmentVariable("KOLVA_SHOT_DIR");
    if (!dir.isEmpty())
        panel.window()->grab().save(dir + QLatin1Char('/') + panel.panelName().toLower() + ".png");
}

class PanelsLook : public ::testing::Test
{
protected:
    // The graph path is set before each test and cleared after it, so it does not carry over into
    // other tests in the same run.
    void SetUp() override { qv_stdfu_mod::SetGraphPath(QStringLiteral(KOLVA_GRAPH_DIR)); }
    void TearDown() override { qv_stdfu_mod::SetGraphPath(QString()); }

    // Each test gets its own database and frame fixture.
    TestDatabase tdb;
    FrameFixture frame;
};

TEST_F(PanelsLook, EveryPanel)
{
    // The check is registered first, and QVObjDsp then opens the panel, so the check runs while
    // the panel is shown. The large values push the fields toward their widest content.
    FrameFixture::whileOpen<WPAGOSADELANTADOS>([](WPAGOSADELANTADOS &panel) { checkFits(panel); });
    WPAGOSADELANTADOSParams p { "S-100", 2016, 999, 999999, "B", 1, EmptyDate, 999999,
        *Currency::fromText("9999999.99"), EmptyDate };
    WPAGOSADELANTADOS::QVObjDsp(p);

    FrameFixture::whileOpen<WCARGAPAGO>([](WCARGAPAGO &dialog) { checkFits(dialog); });
    WCARGAPAGOParams q { "S-100", 2016, 0, 100, "A", 0, 999999 };
    WCARGAPAGO::QVObjDsp(q);

    FrameFixture::whileOpen<WGENERAR>([](WGENERAR &panel) { checkFits(panel); });
    WGENERARParams r { "S-100", 2016, 3, 0, Currency() };
    WGENERAR::QVObjDsp(r);
}

} // namespace
