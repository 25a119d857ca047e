#include "app/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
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

    // Something else listening where the program looks for itself (on the socket's name,
    // or on the name in the shared temporary folder that earlier versions used) is not
    // obeyed: the program starts and answers there itself, instead of ending at once.
    void foreignListenerIsIgnored_data()
    {
        QTest::addColumn<QString>("squatter");
        QTest::newRow("silent listener on the name") << u"silent"_s;
        QTest::newRow("listener that says something else") << u"chatty"_s;
        QTest::newRow("listener on the old name in the temporary folder") << u"old"_s;
        QTest::newRow("runtime folder of another user") << u"foreign runtime"_s;
    }
    void foreignListenerIsIgnored()
    {
        QFETCH(QString, squatter);
        QTemporaryDir home;
        const QString runtime = home.filePath(u"runtime"_s);
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"KVP_INSTANCE_NAME"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        QString socket = runtime + u"/KvpcalAppMutex"_s;
        if (squatter == u"foreign runtime"_s) {
            // Qt's own runtime folder (in the temporary folder) belongs to someone else, as
            // the one named by XDG_RUNTIME_DIR does: Qt gives none, and the program keeps
            // its socket among its data.
            const QString temp = home.filePath(u"tmp"_s);
            QVERIFY(QDir().mkpath(temp + u"/runtime-root"_s));
            env.insert(u"TMPDIR"_s, temp);
            if (QProcess::execute(u"chown"_s, {u"65534"_s, runtime, temp + u"/runtime-root"_s}) !=
                0)
                QSKIP("only root can give a folder to another user");
            socket = home.filePath(u"data/Nordwerk/Kelvo Pictarium/run/KvpcalAppMutex"_s);
        }

        // The name earlier versions used: one socket in /tmp for every user.
        const QByteArray hash =
            QCryptographicHash::hash(home.path().toUtf8(), QCryptographicHash::Sha1).toHex();
        const QString squatted = squatter == u"old"_s
                                     ? u"KvpcalAppMutex-"_s + QString::fromLatin1(hash.left(16))
                                     : socket;
        QLocalServer foreign;
        if (squatter != u"foreign runtime"_s) {
            QLocalServer::removeServer(squatted);
            QVERIFY(foreign.listen(squatted));
        }
        QObject::connect(&foreign, &QLocalServer::newConnection, &foreign, [&] {
            while (QLocalSocket *client = foreign.nextPendingConnection()) {
                if (squatter == u"chatty"_s)
                    client->write("ok\n");
            }
        });

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KVP_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        TSingleInstance probe(socket);
        QTRY_VERIFY_WITH_TIMEOUT(probe.AskRunningInstanceToRaise(), 20000);
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
