#include "app/singleinstance.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QtConcurrent>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

QString uniqueName()
{
    return u"kvp-test-"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    // A second start finds the first, which is asked to raise its window.
    void secondInstanceAsksTheFirst()
    {
        const QString name = uniqueName();
        TSingleInstance first(name);
        QVERIFY(!first.AskRunningInstanceToRaise()); // nobody runs yet
        QVERIFY(first.Listen());
        QSignalSpy raised(&first, &TSingleInstance::raiseRequested);
        QFuture<bool> second = QtConcurrent::run([name] {
            TSingleInstance other(name);
            return other.AskRunningInstanceToRaise();
        });
        QTRY_COMPARE(raised.count(), 1);
        second.waitForFinished();
        QVERIFY(second.result());
    }

    // A second start with a file hands the file over; the first raises its window too.
    void secondInstanceHandsOverItsFile()
    {
        const QString name = uniqueName();
        TSingleInstance first(name);
        QVERIFY(first.Listen());
        QSignalSpy raised(&first, &TSingleInstance::raiseRequested);
        QSignalSpy opened(&first, &TSingleInstance::openRequested);
        const QString file = u"/home/user/Kalender/Jahr 2027 – Großeltern.alx"_s;
        QFuture<bool> second = QtConcurrent::run([name, file] {
            TSingleInstance other(name);
            return other.AskRunningInstanceToRaise(file);
        });
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toString(), file);
        QCOMPARE(raised.count(), 1);
        second.waitForFinished();
        QVERIFY(second.result());
    }

    // A socket file left by a crashed run does not keep the next start from listening.
    void staleSocketIsReplaced()
    {
        const QString name = uniqueName();
        QFile stale(QDir::tempPath() + u'/' + name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        TSingleInstance instance(name);
        QVERIFY(!instance.AskRunningInstanceToRaise());
        QVERIFY(instance.Listen());
        QFile::remove(stale.fileName());
    }

    // Two real programs: the second ends at once with success, the first keeps running.
    void secondProgramEnds()
    {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"KVP_INSTANCE_NAME"_s, uniqueName());
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(KVP_PROGRAM), {});
        QVERIFY(first.waitForStarted());
        // The first is up once it answers; asking it to raise its window does no harm.
        TSingleInstance probe(env.value(u"KVP_INSTANCE_NAME"_s));
        QTRY_VERIFY_WITH_TIMEOUT(probe.AskRunningInstanceToRaise(), 15000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(KVP_PROGRAM), {home.filePath(u"handed-over.alx"_s)});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
