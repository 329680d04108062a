// What the tests of the declarations panel and the new-declaration dialog share: a main window
// with scripted messages over a fresh database holding an agent with its due dates, declarations
// written straight into DECLARA, and typing into a panel as the user does.
#pragma once

#include "declarations/declarations_panels.h"
#include "support/deed_rows.h"
#include "support/frame_fixture.h"
#include "support/test_database.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace panels_test {

using namespace deed_rows;

inline Variant money(const char *text)
{
    return *Currency::fromText(QString::fromLatin1(text));
}

template <class W> W *child(QWidget *p, const char *name)
{
    W *w = p->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Types into a field and moves on with Tab, as the user does; the field's check then runs.
inline void typeAndTab(QWidget *panel, const char *name, const QString &text)
{
    auto *e = child<QLineEdit>(panel, name);
    e->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    QApplication::processEvents();
}

inline QString fieldText(QWidget *panel, const char *name)
{
    return child<QLineEdit>(panel, name)->text().trimmed();
}

inline void click(QWidget *panel, const char *button)
{
    child<QPushButton>(panel, button)->click();
    QApplication::processEvents();
}

class PanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        declarations::registerPanels();
        frame.main().activateWindow();
        QApplication::processEvents();
        insert(tdb.db(), "MAESTRO",
            { { "MaeAgente", "S-1" }, { "MaeNombre", "Perez Juan" }, { "MaeDia", I(9) } });
        insert(tdb.db(), "MAESTRO",
            { { "MaeAgente", "S-2" }, { "MaeNombre", "Alvarez Ana" }, { "MaeDia", I(9) } });
    }

    void dueDate(int year, int month, const Date &date)
    {
        insert(tdb.db(), "VENAGENTE",
            { { "VenAno", I(year) }, { "VenMes", I(month) }, { "VenDia", I(9) },
                { "VenFecha", date } });
    }
    void declaration(int year, int month, int sec, const Row &extra = {},
        const QString &agent = QStringLiteral("S-1"))
    {
        insert(tdb.db(), "DECLARA",
            Row { { "MaeAgente", agent }, { "DecAno", I(year) }, { "DecMes", I(month) },
                { "DecSec", I(sec) } }
                + extra);
    }
    Variant declarationField(int year, int month, int sec, const QString &name)
    {
        return field(tdb.db(), "DECLARA", "IDECLARA", { "S-1", I(year), I(month), I(sec) }, name);
    }
    bool hasDeclaration(int year, int month, int sec)
    {
        return !declarationField(year, month, sec, "DecAno").isNull();
    }
    QStringList shown()
    {
        QStringList t = frame.messages().texts();
        frame.messages().clear();
        return t;
    }

    TestDatabase tdb;
    FrameFixture frame;
};

} // namespace panels_test
