#pragma once

class QWidget;

// Waits until the window system has put a shown window on the screen, and
// with that painted it, for at most limitMs. Keyboard and mouse input wait
// meanwhile. True when the window is on the screen.
namespace FirstPaint {

bool waitFor(QWidget *window, int limitMs);

} // namespace FirstPaint
