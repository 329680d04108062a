/*
 * Asks X11 window managers to give a dialog a close button only. closeButtonOnly installs one
 * filter object per window, owned by that window. Each time that top-level window is shown under
 * the xcb platform, the filter sets the window-type property and then, through a queued call,
 * raises and activates the window. When built without XCB support, the filter does nothing.
 */
#include "platform/shell/window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#ifdef KOLVA_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace shell {

namespace {

#ifdef KOLVA_HAVE_XCB
// Asks the server for the atom, creating it when it is missing (only_if_exists is 0). The reply is
// allocated by xcb and freed here, and a failed request gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t a = reply->atom;
    std::free(reply);
    return a;
}

// The toolbar kind first: managers that know it give it no minimise or maximise button; the
// dialog kind after it for the others. Set before the window is mapped, when it is read.
void declareKind(QWidget &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Nothing is done when the application has no X11 connection.
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *c = x11->connection();
    const xcb_atom_t kinds[]
        = { atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"), atom(c, "_NET_WM_WINDOW_TYPE_DIALOG") };
    const xcb_atom_t property = atom(c, "_NET_WM_WINDOW_TYPE");
    // When any atom lookup failed, nothing is written, so the window never gets a partial list.
    if (property == XCB_ATOM_NONE || kinds[0] == XCB_ATOM_NONE || kinds[1] == XCB_ATOM_NONE)
        return;
    // Both atoms are written as a 32-bit list in order of preference. winId creates the native
    // window if it does not exist yet.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), property,
        XCB_ATOM_ATOM, 32, 2, kinds);
    xcb_flush(c);
}
#endif

class FrameKeeper : public QObject
{
public:
    // Parenting the filter to the window deletes it along with the window.
    explicit FrameKeeper(QWidget *window)
        : QObject(window)
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow())
            return false;
#ifdef KOLVA_HAVE_XCB
        // The platform is checked at run time because a build with XCB can still run on another
        // platform.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            declareKind(*window);
            // The QPointer makes the queued call do nothing if the window is deleted before it
            // runs; queuing lets the show finish first.
            QPointer<QWidget> shown(window);
            QMetaObject::invokeMethod(
                window,
                [shown] {
                    if (shown && shown->isVisible()) {
                        shown->raise();
                        shown->activateWindow();
                    }
                },
                Qt::QueuedConnection);
        }
#endif
        // Returning false lets the Show event proceed normally.
        return false;
    }
};

} // namespace

void closeButtonOnly(QWidget &window)
{
    const char *const kept = "kolvaCloseButtonOnly";
    // The dynamic property marks the window, so repeated calls install no second filter.
    if (window.property(kept).toBool())
        return;
    window.setProperty(kept, true);
    window.installEventFilter(new FrameKeeper(&window));
}

} // namespace shell
