/*
 * Draws a spinning wheel of twelve capsules, each fainter than the one ahead. A timer turns it one
 * 30-degree step every delay, and paintEvent draws it at the current angle.
 */
#include "common/QProgressIndicator.h"

#include <QPainter>

QProgressIndicator::QProgressIndicator(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

bool QProgressIndicator::isAnimated() const
{
    return m_timerId != -1;
}

bool QProgressIndicator::isDisplayedWhenStopped() const
{
    return m_displayedWhenStopped;
}

QSize QProgressIndicator::sizeHint() const
{
    return QSize(20, 20);
}

int QProgressIndicator::heightForWidth(int w) const
{
    return w;
}

void QProgressIndicator::startAnimation()
{
    // Restarting always begins at the top; a running timer is kept, not doubled.
    m_angle = 0;
    if (m_timerId == -1) m_timerId = startTimer(m_delay, Qt::CoarseTimer);
}

void QProgressIndicator::stopAnimation()
{
    if (m_timerId != -1) killTimer(m_timerId);
    m_timerId = -1;
    update();
}

void QProgressIndicator::setAnimationDelay(int delay)
{
    // A running wheel takes the new delay at once through a fresh timer.
    if (m_timerId != -1) {
        killTimer(m_timerId);
        m_delay = delay;
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
    } else {
        m_delay = delay;
    }
}

void QProgressIndicator::setDisplayedWhenStopped(bool state)
{
    m_displayedWhenStopped = state;
    update();
}

void QProgressIndicator::setColor(QColor color)
{
    m_color = color;
    update();
}

void QProgressIndicator::timerEvent(QTimerEvent *)
{
    m_angle = (m_angle + 30) % 360;
    update();
}

QProgressIndicator::Geometry QProgressIndicator::geometryFor(const QSize &size)
{
    // At 20 by 20: half 9.5, outer radius 9, inner 3, capsule height 6, width 2, corner radius 1,
    // capsule starting at (-1, -9).
    const int w = qMin(size.width(), size.height());
    const double half = (w - 1) * 0.5;
    Geometry g;
    g.outerRadius = int(half);
    g.innerRadius = int(half * 0.38);
    const int height = g.outerRadius - g.innerRadius;
    // Larger wheels get slimmer capsules.
    const int width = int(height * (w >= 33 ? 0.23 : 0.35));
    g.cornerRadius = width / 2;
    g.capsule = QRect(int(-width * 0.5), -g.outerRadius, width, height);
    return g;
}

void QProgressIndicator::paintEvent(QPaintEvent *)
{
    // Stopped and not displayed when stopped, the widget paints nothing.
    if (!m_displayedWhenStopped && !isAnimated()) return;

    const Geometry g = geometryFor(size());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        QColor c = m_color;
        // Capsule 0, at the current angle, is opaque; capsule 11, eleven steps behind, keeps one
        // twelfth.
        c.setAlphaF(1.0 - i / 12.0);
        p.setBrush(c);
        p.save();
        p.translate((width() - 1) / 2, (height() - 1) / 2);
        p.rotate(m_angle - 30 * i);
        p.drawRoundedRect(g.capsule, g.cornerRadius, g.cornerRadius, Qt::AbsoluteSize);
        p.restore();
    }
}
