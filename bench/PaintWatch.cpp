/*
 * Tracks top-level windows through structure events on the root and collects every damage
 * rectangle into one region, m_drawn. Each handled event calls CheckCovered, which fixes the time
 * once the watched window's visible region lies wholly inside m_drawn. Pump must be called
 * repeatedly to receive events. Arm resets everything between programs, and Missing describes what
 * remains undrawn.
 */
#include "PaintWatch.h"

#include "Measure.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <poll.h>

namespace bench {

namespace {

XRectangle Rect(int x, int y, int width, int height)
{
    // X rectangles hold shorts, so coordinates are narrowed here.
    return {short(x), short(y), static_cast<unsigned short>(width),
            static_cast<unsigned short>(height)};
}

Region RegionOf(XRectangle rect)
{
    Region region = XCreateRegion();
    XUnionRectWithRegion(&rect, region, region);
    return region;
}

} // namespace

PaintWatch::PaintWatch(const std::string &display)
{
    m_display = XOpenDisplay(display.c_str());
    if (!m_display) return;
    // A window may go between an event naming it and a look at it.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    int errorBase = 0;
    // Without DAMAGE the constructor returns before m_damage is set, and Ok stays false.
    if (!XDamageQueryExtension(m_display, &m_damageEvent, &errorBase)) return;
    m_root = DefaultRootWindow(m_display);
    m_screen = {0, 0, DisplayWidth(m_display, DefaultScreen(m_display)),
                DisplayHeight(m_display, DefaultScreen(m_display))};
    // Top-level windows come and go as the root's children; drawing into
    // any of them damages the root, which reports each rectangle as drawn.
    XSelectInput(m_display, m_root, SubstructureNotifyMask);
    // Raw rectangles report each drawn rectangle as its own event instead of merging them on the
    // server.
    m_damage = XDamageCreate(m_display, m_root, XDamageReportRawRectangles);
    m_drawn = XCreateRegion();
    // Makes the server apply the selection and the damage object before any program is started.
    XSync(m_display, False);
}

PaintWatch::~PaintWatch()
{
    if (m_drawn) XDestroyRegion(m_drawn);
    if (m_damage) XDamageDestroy(m_display, m_damage);
    if (m_display) XCloseDisplay(m_display);
}

void PaintWatch::Arm()
{
    // The last program's windows go when the server notices it has ended;
    // the root drawn where they were is not the next program's drawing.
    const double deadline = Now() + 5;
    // Waits up to 5 s, in 50 ms steps, for unmap or destroy events to empty m_mapped.
    while (!m_mapped.empty() && Now() < deadline)
        Pump(0.05);
    XSync(m_display, False);
    // Drains any events still queued from the last program before the maps are cleared, so that
    // none of its windows can become the watched one.
    Pump(0);
    m_mapped.clear();
    m_mapOrder.clear();
    m_watched = 0;
    m_coveredAt = 0;
    m_covered = {};
    XDestroyRegion(m_drawn);
    m_drawn = XCreateRegion();
}

void PaintWatch::Pump(double seconds)
{
    if (!m_display) return;
    XFlush(m_display);
    if (!XPending(m_display)) {
        // Waits only when nothing is queued; the poll timeout is in milliseconds, so 0.05 s
        // becomes 50.
        pollfd ready{ConnectionNumber(m_display), POLLIN, 0};
        poll(&ready, 1, int(seconds * 1000));
    }
    // Handles every queued event without waiting again.
    while (XPending(m_display)) {
        XEvent event;
        XNextEvent(m_display, &event);
        Handle(event);
    }
}

void PaintWatch::Handle(const XEvent &event)
{
    switch (event.type) {
    case MapNotify: {
        const Window window = event.xmap.window;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes)) return;
        m_mapped[window] = {attributes.x, attributes.y, attributes.width, attributes.height};
        // The counter only grows, so a window mapped later, or one mapped again, gets a higher
        // number.
        m_mapOrder[window] = ++m_maps;
        // The first window mapped after Arm stays the watched one, even after it is unmapped.
        if (!m_watched) m_watched = window;
        break;
    }
    case ConfigureNotify: {
        const auto found = m_mapped.find(event.xconfigure.window);
        if (found != m_mapped.end())
            found->second = {event.xconfigure.x, event.xconfigure.y, event.xconfigure.width,
                             event.xconfigure.height};
        break;
    }
    // Only m_mapped loses the window; its m_mapOrder entry remains, but Visible iterates m_mapped
    // alone.
    case UnmapNotify: m_mapped.erase(event.xunmap.window); break;
    case DestroyNotify: m_mapped.erase(event.xdestroywindow.window); break;
    default:
        if (event.type != m_damageEvent + XDamageNotify) return;
        // Only what is drawn once the window is on the screen counts.
        if (!m_watched) return;
        // The event type matches the extension's base plus XDamageNotify, so the event holds a
        // damage notification.
        XRectangle area = reinterpret_cast<const XDamageNotifyEvent &>(event).area;
        XUnionRectWithRegion(&area, m_drawn, m_drawn);
        break;
    }
    // Runs after configure and unmap events too, since moving a window can change what remains to
    // be drawn.
    CheckCovered();
}

Region PaintWatch::Visible() const
{
    const auto watched = m_mapped.find(m_watched);
    if (watched == m_mapped.end()) return XCreateRegion();
    const Box &w = watched->second;
    Region visible = RegionOf(Rect(w.x, w.y, w.width, w.height));
    Region screen = RegionOf(Rect(m_screen.x, m_screen.y, m_screen.width, m_screen.height));
    XIntersectRegion(visible, screen, visible);
    XDestroyRegion(screen);
    // Without a window manager, a window mapped later lies above.
    const long order = m_mapOrder.at(m_watched);
    for (const auto &[window, box] : m_mapped) {
        if (m_mapOrder.at(window) <= order) continue;
        Region above = RegionOf(Rect(box.x, box.y, box.width, box.height));
        XSubtractRegion(visible, above, visible);
        XDestroyRegion(above);
    }
    return visible;
}

void PaintWatch::CheckCovered()
{
    // Once covered, the time stays fixed; later events cannot move it.
    if (m_coveredAt != 0 || !m_mapped.count(m_watched)) return;
    Region missing = Visible();
    // A window entirely off screen or hidden has an empty visible region, which must not count as
    // covered. For a 100x100 window at 0,0, damage of 100x60 at 0,0 and then 100x40 at 0,60 leaves
    // nothing missing after the second rectangle.
    const bool nothingToSee = XEmptyRegion(missing);
    XSubtractRegion(missing, m_drawn, missing);
    if (!nothingToSee && XEmptyRegion(missing)) {
        m_coveredAt = Now();
        m_covered = m_mapped.at(m_watched);
    }
    XDestroyRegion(missing);
}

std::string PaintWatch::Missing() const
{
    if (!m_watched) return "no window mapped";
    Region missing = Visible();
    XSubtractRegion(missing, m_drawn, missing);
    XRectangle box;
    // The bounding box of everything still missing; it is zero-sized when nothing is missing.
    XClipBox(missing, &box);
    XDestroyRegion(missing);
    char text[96];
    std::snprintf(text, sizeof text, "within %dx%d+%d+%d", box.width, box.height, box.x, box.y);
    return text;
}

} // namespace bench
