// bench/run-bench passes a benchmark's rows on and fails unless the
// benchmark ended well and every row it printed has its figure, baseline,
// ratio and goal: a crash after a good row, or a run that measured nothing,
// must fail scripts/bench and the smoke runs.
#include <QtTest>

#include <QProcess>

class TestRunBench : public QObject {
    Q_OBJECT

private slots:
    void verdict_data();
    void verdict();
};

namespace {

const char *const kGoodRow = "printf 'ROW\\twhat\\t2.0 ms\\t1.0 ms\\t2.00x\\t<= 3x\\n'";

} // namespace

void TestRunBench::verdict_data()
{
    QTest::addColumn<QString>("benchmark"); // a shell script standing for one
    QTest::addColumn<bool>("passes");

    const QString good = QString::fromLatin1(kGoodRow);
    QTest::newRow("rows with every column") << good + "; " + good << true;
    QTest::newRow("details beside the rows") << "echo detail >&2; " + good << true;
    QTest::newRow("crash after a good row") << good + "; kill -SEGV $$" << false;
    QTest::newRow("exit 1 after a good row") << good + "; exit 1" << false;
    QTest::newRow("no row") << "echo measured nothing" << false;
    QTest::newRow("no output at all") << "true" << false;
    QTest::newRow("ratio missing")
        << good + "; printf 'ROW\\twhat\\t2.0 ms\\t0 ms\\t-\\t<= 3x\\n'" << false;
    QTest::newRow("goal empty") << "printf 'ROW\\twhat\\t2.0 ms\\t1.0 ms\\t2.00x\\t\\n'" << false;
    QTest::newRow("columns missing") << "printf 'ROW\\twhat failed\\n'" << false;
}

void TestRunBench::verdict()
{
    QFETCH(QString, benchmark);
    QFETCH(bool, passes);

    QProcess run;
    run.start(QStringLiteral(LMX_RUN_BENCH), {QStringLiteral("/bin/sh"), "-c", benchmark});
    QVERIFY(run.waitForFinished(20000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode() == 0, passes);
    // The rows pass on whatever the verdict, so that the table shows them.
    const QByteArray rows = run.readAllStandardOutput();
    QCOMPARE(rows.count("ROW\t"), benchmark.count(QLatin1String("ROW")));
}

QTEST_GUILESS_MAIN(TestRunBench)
#include "test_run_bench.moc"
