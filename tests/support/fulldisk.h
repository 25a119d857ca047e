#pragma once

#include "common/safewrite.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

// A folder whose file system runs full on request: a small tmpfs mounted on it where the
// test may mount (as root), else the save helper's gate closed for the folder's files.
class TFullDisk {
public:
    explicit TFullDisk(const QString &folder) : m_folder(QDir(folder).absolutePath())
    {
        QDir().mkpath(m_folder);
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                       QStringLiteral("-o"), QStringLiteral("size=256k"),
                                       QStringLiteral("tmpfs"), m_folder}) == 0;
    }
    ~TFullDisk()
    {
        SafeWriteGate = nullptr;
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    TFullDisk(const TFullDisk &) = delete;
    TFullDisk &operator=(const TFullDisk &) = delete;

    QString path(const QString &name) const { return m_folder + u'/' + name; }
    bool mounted() const { return m_mounted; }

    // Takes the rest of the space, once the files that must survive are written.
    void fill()
    {
        if (!m_mounted) {
            const QString prefix = m_folder + u'/';
            SafeWriteGate = [prefix](const QString &file) { return !file.startsWith(prefix); };
            return;
        }
        QFile filler(path(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1) {
        }
    }

private:
    QString m_folder;
    bool m_mounted = false;
};
