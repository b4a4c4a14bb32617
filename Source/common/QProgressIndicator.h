#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

// A small spinning wheel of twelve capsules; the opaque capsule leads and the
// fading ones trail behind it, turning 30 degrees per timer step.
class QProgressIndicator : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int delay READ animationDelay WRITE setAnimationDelay)
    Q_PROPERTY(bool displayedWhenStopped READ isDisplayedWhenStopped WRITE setDisplayedWhenStopped)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    // Where one capsule lies before rotation, for a widget of a given size:
    // the wheel's radii and the capsule's rectangle about the centre.
    struct Geometry {
        int outerRadius;
        int innerRadius;
        QRect capsule;
        int cornerRadius;
    };
    static Geometry geometryFor(const QSize &size);

    explicit QProgressIndicator(QWidget *parent = nullptr);

    int animationDelay() const { return m_delay; }
    bool isAnimated() const;
    bool isDisplayedWhenStopped() const;
    const QColor &color() const { return m_color; }
    int angle() const { return m_angle; }

    QSize sizeHint() const override;
    int heightForWidth(int w) const override;

public slots:
    void startAnimation();
    void stopAnimation();
    void setAnimationDelay(int delay);
    void setDisplayedWhenStopped(bool state);
    void setColor(QColor color);

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_angle = 0;    // 0 to 330 in steps of 30
    int m_timerId = -1; // -1 while stopped
    int m_delay = 40;   // ms per step
    bool m_displayedWhenStopped = false;
    QColor m_color = Qt::black;
};
