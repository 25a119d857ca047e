// The version check against a small HTTP server on 127.0.0.1: the messages, the page
// opened, time-outs, errors and addresses that must not be opened.
#include "app/mainform.h"
#include "project/globals.h"
#include "startup/startup.h"
#include "support/scripteddialogs.h"
#include "web/versioncheck.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Answers every request with one canned response after a delay, and keeps the requests.
class TFakeServer : public QObject {
    Q_OBJECT
public:
    // Both values are looked up while a request is being handled, not in start(), so they must be
    // set before the client connects.
    QByteArray response;
    int delayMs = 0;
    QList<QByteArray> requests;

    // Listens on a free port picked by the system, so address() is valid only after this has
    // returned true. The server lives in the thread of the test and answers only while the code
    // under test runs an event loop.
    bool start()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // TCP may deliver a request in pieces. They are gathered per socket until the
                    // blank line that ends the header has arrived.
                    QByteArray &request = m_pending[socket];
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    requests << request;
                    // With the socket as context the answer is dropped if the socket goes first.
                    // This happens in the slow row: the sockets belong to m_server and go with it
                    // when check() ends, before the 6000 ms are over.
                    QTimer::singleShot(delayMs, socket, [this, socket] {
                        socket->write(response);
                        // Closes only after the written bytes have been sent.
                        socket->disconnectFromHost();
                    });
                });
            }
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    QString address() const
    {
        return u"http://127.0.0.1:%1/version.txt"_s.arg(m_server.serverPort());
    }

private:
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// The length is taken from the body, so the header fits it: "1.81\r\n" gives Content-Length: 6. A
// status other than 200 is worded as Not Found.
QByteArray httpResponse(int status, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found") +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Catches the pages the program would open in the browser.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, so it must stay a slot named "open" that takes one
    // QUrl.
    void open(const QUrl &url) { opened << url; }
};

} // namespace

class TestVersionCheck : public QObject {
    Q_OBJECT

    QTemporaryDir m_programDir;
    // Shared by all rows, so check() empties it before each run.
    TUrlCatcher m_browser;

private slots:
    void initTestCase()
    {
        // Comes before the folders are set up, so that standard paths asked for from here on lead
        // to test locations and not to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
        ShowAssistantAtStart = false;
        // The file scheme is caught too: an address wrongly opened then shows up in the list
        // instead of starting a program.
        for (const QString &scheme : {u"http"_s, u"https"_s, u"file"_s})
            QDesktopServices::setUrlHandler(scheme, &m_browser, "open");
    }

    void check_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opened");
        const QString none = u"Es liegen keine Updates bereit.\nIhre Software befindet sich auf "
                             u"dem aktuellen Stand."_s;
        const QString update = u"Es liegt eine Update vor. Bitte folgen Sie den Anweisungen\n"
                               u"auf der folgenden Web-Seite."_s;
        const QString failed = u"Die Prüfung ist fehlgeschlagen. Bitte versuchen Sie es\nzu "
                               u"einem späteren Zeitpunkt noch einmal."_s;
        QTest::newRow("same version")
            << httpResponse(200, "1.80\r\nhttps://example.org/u\r\n") << 0 << none << QString();
        QTest::newRow("newer version")
            << httpResponse(200, "1.81\r\nhttps://example.org/update.html\r\n") << 0 << update
            << u"https://example.org/update.html"_s;
        // Versions are compared character by character: in "1.9" and "1.80" the third one decides,
        // and '9' is above '8'. In "1.100" of the next row it is '1', below '8'.
        QTest::newRow("1.9 is newer as text") << httpResponse(200, "1.9\nhttp://example.org/9\n")
                                              << 0 << update << u"http://example.org/9"_s;
        QTest::newRow("1.100 is not newer as text")
            << httpResponse(200, "1.100\nhttp://example.org/x\n") << 0 << none << QString();
        // The body alone would announce an update, so the status must be looked at first.
        QTest::newRow("not found")
            << httpResponse(404, "1.99\r\nhttps://example.org/\r\n") << 0 << failed << QString();
        QTest::newRow("file address is not opened")
            << httpResponse(200, "1.81\r\nfile:///etc/passwd\r\n") << 0 << failed << QString();
        QTest::newRow("newer without a page")
            << httpResponse(200, "1.81\r\n") << 0 << failed << QString();
        // The first two lines are a valid update. Only the 70000 bytes behind them make the check
        // fail.
        QTest::newRow("oversized file")
            << httpResponse(200, "1.81\r\nhttps://example.org/\r\n" + QByteArray(70000, 'x')) << 0
            << failed << QString();
        // The answer itself is good, so the failure comes from the delay alone.
        QTest::newRow("slow server")
            << httpResponse(200, "1.81\r\nhttps://example.org/\r\n") << 6000 << failed << QString();
    }
    void check()
    {
        QFETCH(QByteArray, response);
        QFETCH(int, delayMs);
        QFETCH(QString, message);
        QFETCH(QString, opened);
        TFakeServer server;
        server.response = response;
        server.delayMs = delayMs;
        QVERIFY(server.start());
        // The port changes with each server, so the address must be set again before the check
        // starts.
        VersionFileAddress = server.address();
        m_browser.opened.clear();

        TScriptedDialogs dialogs;
        TMainForm form(dialogs);
        form.CheckForUpdate(u"1.80"_s);
        QCOMPARE(dialogs.told, QStringList{message});
        // An empty text means that no page was opened. QUrl(QString()) would be one entry in the
        // list, not none.
        QCOMPARE(m_browser.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
        // One request in the failing rows as well: the check does not try again by itself.
        QCOMPARE(server.requests.size(), 1);
        // The line breaks on both sides make sure that the whole header line matches. Its version
        // is the one given to CheckForUpdate.
        QVERIFY(server.requests.first().contains("\r\nUser-Agent: Kelvo Pictarium v1.80\r\n"));
        QVERIFY(server.requests.first().startsWith("GET /version.txt HTTP/1.1\r\n"));
    }

    // Nothing listening: a clear failure, not a hang.
    void noServer()
    {
        // Listening and closing again yields a port that was free a moment ago, so the connection
        // is refused at once.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        const THttpResult result =
            HttpGet(u"127.0.0.1:%1/version.txt"_s.arg(port), 5, "Kelvo Pictarium v1.80");
        // Status 0 means that no HTTP answer came, and ReadVersionFile turns it into an error.
        QCOMPARE(result.status, 0);
        QCOMPARE(ReadVersionFile(result, u"1.80"_s).kind, TUpdateAnswer::Error);
    }
};

QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
