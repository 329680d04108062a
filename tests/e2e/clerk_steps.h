// The clerk's hands in the whole-program tests: a control of a panel found by name, a field
// typed and left for the next control, a button clicked, steps run inside a modal panel.
#pragma once

#include "frame/panel.h"
#include "operations/wcargapadron.h"
#include "operations/wpartidainmobiliaria.h"
#include "support/frame_fixture.h"
#include "support/readable_texts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace clerk_steps {

template <class W> W *child(QWidget *panel, const char *name)
{
    W *w = panel->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Types into a field as the user does and moves on to the next control, where the field's check
// runs.
inline void type(QWidget *panel, const char *name, const QString &text, const char *next)
{
    auto *e = child<QLineEdit>(panel, name);
    if (!e)
        return;
    e->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    if (auto *n = child<QWidget>(panel, next))
        n->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
}

inline void click(QWidget *panel, const char *name)
{
    if (auto *b = child<QPushButton>(panel, name))
        b->click();
    QApplication::processEvents();
}

// Runs the steps once the modal panel T is open (inside its wait); a panel T the steps leave open
// is closed after them, so that a failed expectation cannot leave the road waiting.
template <class T> void inside(std::function<void(T &)> steps)
{
    FrameFixture::whenOpen<T>([steps](T &panel) {
        steps(panel);
        if (T *left = Panel::openedInstance<T>())
            left->closePanel();
    });
}

inline QString text(QWidget *panel, const char *name)
{
    auto *e = child<QLineEdit>(panel, name);
    return e ? e->text().trimmed() : QString();
}

// A parcel line through the line form that the parcels panel's button opens (Agregar, or
// Modificar on the current line): its amount is its price (the largest value, the whole share).
inline void enterParcel(
    WPARTIDAINMOBILIARIA &parcels, const char *price, const char *button = "qvBtn38")
{
    inside<WCARGAPADRON>([price](WCARGAPADRON &line) {
        type(&line, "edtQVVPpadpadreg", "2", "edtQVVPpadpadpad");
        type(&line, "edtQVVPpadpadpad", "4455", "edtQVVPpadcert");
        type(&line, "edtQVVPpadcert", "778", "edtQVVPpadfecreg");
        type(&line, "edtQVVPpadfecreg", "01/11/2026", "edtQVVPpadpreccon");
        type(&line, "edtQVVPpadpreccon", price, "edtQVVPpadvalfis");
        type(&line, "edtQVVPpadvalfis", "1000", "edtQVVPpadparteind");
        type(&line, "edtQVVPpadparteind", "100", "edtQVVPpadpreccon");
        click(&line, "qvBtn26");
    });
    click(&parcels, button);
}

} // namespace clerk_steps
