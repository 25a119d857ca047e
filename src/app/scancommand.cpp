#include "app/scancommand.h"

#include "app/unreadablenames.h"
#include "i18n/babylon.h"
#include "startup/startup.h"
#include "thumbs/thumblist.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// One field of a tab-separated line: a backslash and every control character are
// escaped, so that no name or title can break a line or forge a field.
QString escapedField(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            escaped += u"\\\\"_s;
            break;
        case u'\t':
            escaped += u"\\t"_s;
            break;
        case u'\n':
            escaped += u"\\n"_s;
            break;
        case u'\r':
            escaped += u"\\r"_s;
            break;
        default:
            if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                escaped += u"\\u%1"_s.arg(uint(c.unicode()), 4, 16, QChar(u'0'));
            else
                escaped += c;
        }
    }
    return escaped;
}

} // namespace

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

    // The user's data folder keeps the libraries of folders the user cannot write.
    InitProgramFolders(StartupFromApplication());
    TThumbList list;
    QEventLoop loop;
    int lastPercent = -1;
    bool fullReported = false;
    list.OnProgress = [&](int percent) {
        if (percent != lastPercent)
            err << u"\rScanning: %1%"_s.arg(percent, 3) << Qt::flush;
        lastPercent = percent;
        if (list.UnstoredCount() > 0 && !fullReported) {
            err << (list.Store()->Full()
                        ? u" - the library is full; further files are not stored"_s
                        : u" - the library cannot be written; files are not stored"_s)
                << Qt::flush;
            fullReported = true;
        }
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
        out << i << '\t' << int(thumb.Kind) << '\t' << escapedField(thumb.FileName) << '\t'
            << thumb.Width << 'x' << thumb.Height << '\t' << escapedField(thumb.Title) << '\n';
    }
    out.flush();
    for (const TThumbList::ScanSkip &skip : list.ScanSkipped())
        err << FormatMessage(Translate(u"ScanSkipped"_s, u"Nicht gelesen: %s (%s)"_s),
                             {escapedField(skip.fileName), skip.reason})
            << Qt::endl;
    ReportUnreachableFiles(err, list.Folder(), list.UnreachableFiles());
    if (list.UnstoredCount() > 0 && list.Store()->Full())
        err << u"The folder's library is full (99,000 records): %1 of the files are listed but "
               u"not stored."_s.arg(list.UnstoredCount())
            << Qt::endl;
    else if (list.UnstoredCount() > 0 && list.Store()->LockRefused())
        err << u"The folder's library is being written by another program%1: %2 of the files "
               u"are listed but not stored. Scan again once it has finished."_s
                   .arg(list.Store()->LockHolder() > 0
                            ? u" (process %1)"_s.arg(list.Store()->LockHolder())
                            : QString())
                   .arg(list.UnstoredCount())
            << Qt::endl;
    else if (list.UnstoredCount() > 0)
        err << u"The folder's library could not be written (is the disk full?): %1 of the files "
               u"are listed but not stored."_s.arg(list.UnstoredCount())
            << Qt::endl;
    if (list.Place() == TThumbList::StorePlace::User)
        err << u"The folder cannot be written; its library is kept in %1."_s.arg(
                   QDir::toNativeSeparators(list.Store()->FileName()))
            << Qt::endl;
    if (list.TempStore())
        err << u"The folder cannot hold a library; a temporary one was used."_s << Qt::endl;
    return list.UnstoredCount() > 0 ? 1 : 0;
}
