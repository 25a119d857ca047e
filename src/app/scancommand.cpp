#include "app/scancommand.h"

#include "app/lockholdernote.h"
#include "app/terminaldevice.h"
#include "app/unreadablenames.h"
#include "i18n/babylon.h"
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
        err << FormatMessage(
                   Translate(u"CliFolderMissing"_s, u"Der Ordner \"%s\" existiert nicht."_s),
                   {folder})
            << Qt::endl;
        return 1;
    }
    if (!info.isDir() || !info.isReadable() || !QDir(folder).isReadable()) {
        err << FormatMessage(Translate(u"CliFolderUnreadable"_s,
                                       u"Der Ordner \"%s\" kann nicht gelesen werden."_s),
                             {folder})
            << Qt::endl;
        return 1;
    }

    TThumbList list;
    QEventLoop loop;
    int lastPercent = -1;
    bool fullReported = false;
    // The progress line is written over itself.
    auto *terminal = dynamic_cast<TTerminalDevice *>(err.device());
    list.OnProgress = [&](int percent) {
        if (percent != lastPercent) {
            err << Qt::flush;
            if (terminal)
                terminal->RestartLine();
            err << FormatMessage(Translate(u"CliScanning"_s, u"Einlesen: %s%%"_s),
                                 {u"%1"_s.arg(percent, 3)})
                << Qt::flush;
        }
        lastPercent = percent;
        if (list.UnstoredCount() > 0 && !fullReported) {
            err << u" - "_s
                << (list.Store()->Full()
                        ? Translate(u"CliScanLibraryFull"_s,
                                    u"die Bibliothek ist voll; weitere Dateien werden nicht "
                                    u"gespeichert"_s)
                        : Translate(u"CliScanLibraryUnwritable"_s,
                                    u"die Bibliothek kann nicht geschrieben werden; die Dateien "
                                    u"werden nicht gespeichert"_s))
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

    // The list is data for scripts: its fields are the same in every language.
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
        err << FormatMessage(
                   Translate(u"CliLibraryFull"_s,
                             u"Die Bibliothek des Ordners ist voll (99.000 Einträge): %d "
                             u"der Dateien werden aufgelistet, aber nicht gespeichert."_s),
                   {QString::number(list.UnstoredCount())})
            << Qt::endl;
    else if (list.UnstoredCount() > 0 && list.Store()->LockRefused())
        err << FormatMessage(Translate(u"CliLibraryLocked"_s,
                                       u"Die Bibliothek des Ordners wird gerade von einem anderen "
                                       u"Programm geschrieben%s: %d der Dateien werden "
                                       u"aufgelistet, aber nicht gespeichert. Lesen Sie den "
                                       u"Ordner erneut ein, sobald es fertig ist."_s),
                             {LockHolderNote(list.Store()->LockHolder()),
                              QString::number(list.UnstoredCount())})
            << Qt::endl;
    else if (list.UnstoredCount() > 0)
        err << FormatMessage(Translate(u"CliLibraryWriteFailed"_s,
                                       u"Die Bibliothek des Ordners konnte nicht geschrieben "
                                       u"werden (ist der Datenträger voll?): %d der Dateien "
                                       u"werden aufgelistet, aber nicht gespeichert."_s),
                             {QString::number(list.UnstoredCount())})
            << Qt::endl;
    if (list.Place() == TThumbList::StorePlace::User)
        err << FormatMessage(Translate(u"CliLibraryInUserFolder"_s,
                                       u"In den Ordner kann nicht geschrieben werden; seine "
                                       u"Bibliothek wird in %s geführt."_s),
                             {QDir::toNativeSeparators(list.Store()->FileName())})
            << Qt::endl;
    if (list.TempStore())
        err << Translate(u"CliTemporaryLibrary"_s,
                         u"Der Ordner kann keine Bibliothek aufnehmen; es wurde eine "
                         u"vorübergehende verwendet."_s)
            << Qt::endl;
    return list.UnstoredCount() > 0 ? 1 : 0;
}
