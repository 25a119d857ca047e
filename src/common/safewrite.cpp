#include "common/safewrite.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

TWriteResult WriteFileSafely(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    // Unbuffered: a write that does not fit fails here, not unseen inside the commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    const bool allowed = !SafeWriteGate || SafeWriteGate(fileName);
    if (!allowed || file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = allowed ? file.errorString() : u"No space left on device"_s;
        file.cancelWriting(); // the temporary file goes, the old file stays
        return {false, error};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {};
}
