#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The program's version as the maker's version file writes it.
inline const QString ProgramVersion = QStringLiteral(KVP_VERSION);
// Where the version file is fetched from unless the settings name another address.
inline const QString DefaultVersionFileAddress =
    QStringLiteral("https://www.kelvo-pictarium.de/version.txt");

struct THttpResult {
    int status = 0; // the HTTP status; 0 when the request failed, timed out or was too large
    QByteArray body;
};

// GET of `address` (with "http://" put in front when it names no scheme), waiting at most
// `timeoutSeconds` while the event loop runs, so the window stays responsive. A body
// larger than `maxBytes` ends the request as failed.
THttpResult HttpGet(const QString &address, int timeoutSeconds, const QByteArray &userAgent,
                    qint64 maxBytes = 64 * 1024);

// What the version file says to a program of version `current`.
struct TUpdateAnswer {
    enum Kind { NoUpdate, Update, Error };
    Kind kind = Error;
    QUrl page; // with Update: the page with the instructions (http or https only)
};
// Versions compare character by character, not as numbers: "1.9" is newer than "1.80",
// "1.100" is not. A newer version must name an http or https page on its second line.
TUpdateAnswer ReadVersionFile(const THttpResult &response, const QString &current);
