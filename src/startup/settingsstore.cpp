#include "startup/settingsstore.h"

#include "startup/settings.h"
#include "startup/settingsini.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

using namespace Qt::StringLiterals;

TWriteResult ChangeSettings(const std::function<void(QSettings::SettingsMap &settings)> &change)
{
    QSettings store(SettingsOrganization, SettingsApplication);
    store.setFallbacksEnabled(false); // the system's defaults stay where they are
    const QString file = store.fileName();
    const auto failed = [&file](const QString &why) {
        return TWriteResult{false, QDir::toNativeSeparators(file) + u": "_s + why};
    };
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return failed(u"the folder cannot be made"_s);
    // The lock QSettings itself takes, so that writers of either kind take turns.
    QLockFile lock(file + u".lock"_s);
    if (!lock.tryLock(2000))
        return failed(u"the file is locked or the disk is full"_s);

    QSettings::SettingsMap settings;
    for (const QString &key : store.allKeys())
        settings.insert(key, store.value(key));
    change(settings);

    const QFileInfo before(file);
    const TWriteResult written = WriteFileSafely(file, SettingsIni::Write(settings));
    if (!written.ok)
        return failed(written.error);
    // QSettings re-reads a file it has seen when its size or time has changed; a new file
    // of the same size within the same millisecond would go unseen.
    const QFileInfo after(file);
    if (before.exists() && after.size() == before.size() &&
        after.lastModified() <= before.lastModified()) {
        QFile touched(file);
        if (touched.open(QIODevice::ReadOnly))
            touched.setFileTime(before.lastModified().addMSecs(1),
                                QFileDevice::FileModificationTime);
    }
    return {};
}
