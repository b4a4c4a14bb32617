// Watches an X server from outside the program measured: the first
// top-level window mapped after Arm, and the damage (X DAMAGE extension,
// every rectangle drawn on the screen, as the server draws it) that covers
// its visible pixels: the part of it on the screen that no window mapped
// after it hides.
#pragma once

#include <map>
#include <string>

typedef struct _XDisplay Display;
typedef struct _XRegion *Region;
union _XEvent;

namespace bench {

class PaintWatch {
public:
    explicit PaintWatch(const std::string &display);
    ~PaintWatch();
    PaintWatch(const PaintWatch &) = delete;
    PaintWatch &operator=(const PaintWatch &) = delete;

    // Whether the server could be watched (it has the DAMAGE extension).
    bool Ok() const { return m_damage != 0; }

    // Waits for the windows seen so far to go (a program just ended), then
    // forgets them and what was drawn: the next top-level window mapped is
    // the one watched.
    void Arm();
    // Handles the server's events, waiting at most `seconds` for the first.
    void Pump(double seconds);

    // When (Now) every visible pixel of the watched window had been drawn
    // since it was mapped; 0 until then.
    double CoveredAt() const { return m_coveredAt; }
    // The watched window's size when it was covered; 0 before.
    int Width() const { return m_covered.width; }
    int Height() const { return m_covered.height; }
    // Where drawing is still missing, for a message: "within WxH+X+Y".
    std::string Missing() const;

private:
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    void Handle(const _XEvent &event);
    // The watched window's visible part; the caller destroys it.
    Region Visible() const;
    void CheckCovered();

    Display *m_display = nullptr;
    unsigned long m_root = 0;
    unsigned long m_damage = 0;
    int m_damageEvent = 0;
    Box m_screen;
    // Mapped top-level windows by map order, and which of them is watched.
    std::map<unsigned long, Box> m_mapped;
    std::map<unsigned long, long> m_mapOrder;
    long m_maps = 0;
    unsigned long m_watched = 0;
    Region m_drawn = nullptr;
    double m_coveredAt = 0;
    Box m_covered;
};

} // namespace bench
