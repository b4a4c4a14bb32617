// Records a signal's emissions on the thread that made the spy, through a
// queued connection. For signals emitted on another thread: QSignalSpy
// records them on the emitting thread while the test reads them on its own.
//     QueuedSpy done(client, &Client::finished);  // client on a thread of its own
//     QVERIFY(done.wait(5000));
//     QCOMPARE(done.at(0).at(0).toString(), ...);
#pragma once

#include <QList>
#include <QObject>
#include <QTest>
#include <QVariant>

#include <type_traits>

class QueuedSpy : public QObject {
public:
    template <typename Sender, typename... Args>
    QueuedSpy(const Sender *sender, void (Sender::*signal)(Args...))
    {
        connect(
            sender, signal, this,
            [this](Args... args) {
                mEmissions.append(QVariantList{QVariant::fromValue(std::decay_t<Args>(args))...});
            },
            Qt::QueuedConnection);
    }

    int count() const { return mEmissions.size(); }
    const QVariantList &at(int i) const { return mEmissions.at(i); }
    // Runs this thread's event loop until one more emission has arrived, or
    // the time is up; true when one arrived.
    bool wait(int timeoutMs = 5000)
    {
        const int before = count();
        return QTest::qWaitFor([&] { return count() > before; }, timeoutMs);
    }

private:
    QList<QVariantList> mEmissions;
};
