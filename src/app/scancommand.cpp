#include "app/scancommand.h"

#include "thumbs/thumblist.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

using namespace Qt::StringLiterals;

int RunScanCommand(const QString &folder, QTextStream &out, QTextStream &err)
{
    const QFileInfo info(folder);
    if (!info.exists()) {
        err << u"The folder \"%1\" does not exist."_s.arg(folder) << Qt::endl;
        return 1;
    }
    if (!info.isDir() || !info.isReadable() || !QDir(folder).isReadable()) {
        err << u"The folder \"%1\" cannot be read."_s.arg(folder) << Qt::endl;
        return 1;
    }

    TThumbList list;
    QEventLoop loop;
    int lastPercent = -1;
    list.OnProgress = [&](int percent) {
        if (percent != lastPercent)
            err << u"\rScanning: %1%"_s.arg(percent, 3) << Qt::flush;
        lastPercent = percent;
    };
    list.OnListChange = [&](TThumbNotifyType type, int) {
        if (type == tnEndDirScan)
            loop.quit();
    };
    list.OpenFolder(info.absoluteFilePath(), true);
    if (list.Scanning())
        loop.exec();
    err << Qt::endl;

    for (int i = 0; i < list.Count(); ++i) {
        const TThumb &thumb = *list.Thumbs(i);
        QString title = thumb.Title;
        title.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        out << i << '\t' << int(thumb.Kind) << '\t' << thumb.FileName << '\t' << thumb.Width << 'x'
            << thumb.Height << '\t' << title << '\n';
    }
    out.flush();
    if (list.TempStore())
        err << u"The folder cannot hold a library; a temporary one was used."_s << Qt::endl;
    return 0;
}
