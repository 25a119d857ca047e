#include "app/resolutionwarnings.h"

#include "document/calendardocument.h"
#include "i18n/babylon.h"
#include "thumbs/thumb.h"
#include "thumbs/thumblist.h"
#include "widgets/userdialogs.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

QSizeF PageMillimetres(const TPaperInfo &paper)
{
    if (paper.sheet)
        return paper.sheet->page.size();
    if (paper.dpi.width() <= 0 || paper.dpi.height() <= 0)
        return {};
    return QSizeF(paper.size.width() / paper.dpi.width() * 25.4,
                  paper.size.height() / paper.dpi.height() * 25.4);
}

QString ResolutionWarning(const TAlbum &album, QSize picture, const TPaperInfo &paper,
                          int minimumDpi)
{
    const double dpi = PrintedPictureDpi(album, picture, PageMillimetres(paper));
    if (dpi <= 0 || dpi >= minimumDpi)
        return {};
    return LowResolutionText(int(std::floor(dpi)), paper.paperName);
}

QList<TLowResolution> LowResolutionMotives(TCalendarDocument &document, int first, int last,
                                           QSizeF pageMm, int minimumDpi)
{
    document.finishLoadingMotives();
    QList<QSize> sizes;
    const TThumbList *motives = document.motiveList();
    for (int i = 0; i < document.motiveCount(); ++i) {
        const TThumb *thumb = motives ? motives->Thumbs(i) : nullptr;
        sizes.append(thumb && !thumb->Missing ? QSize(thumb->Width, thumb->Height) : QSize());
    }
    return LowResolutionMotives(document.album(), sizes, pageMm, minimumDpi, first, last);
}

bool ConfirmLowResolution(TUserDialogs &dialogs, QWidget *parent, const QList<TLowResolution> &low,
                          const QString &paperName)
{
    if (low.isEmpty())
        return true;
    QStringList lines;
    for (const TLowResolution &motive : low)
        lines << u"%1. %2: %3"_s.arg(motive.index + 1)
                     .arg(QFileInfo(QDir::fromNativeSeparators(motive.path)).fileName(),
                          LowResolutionText(motive.dpi, paperName));
    const QString text = Translate(u"LowResolutionQuestion"_s,
                                   u"Diese Bilder haben für ihre gedruckte Größe zu wenige "
                                   u"Pixel und werden unscharf:\n\n%s\n\nTrotzdem fortfahren?"_s)
                             .replace(u"%s"_s, lines.join(u'\n'));
    return dialogs.Ask(parent, QMessageBox::Warning, Translate(u"Info"_s, u"Hinweis"_s), text,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}
