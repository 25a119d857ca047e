/*
 * Asks for the new place of a motive's picture and hands the answer to the document, which relinks
 * that motive and may find others along with it. The folder proposed comes from the old path first
 * and from LastImageDir next, and LastImageDir is updated after a success.
 */
#include "dialogs/findpicture.h"

#include "common/folderpath.h"
#include "document/calendardocument.h"
#include "i18n/babylon.h"
#include "project/globals.h"
#include "thumbs/filekinds.h"
#include "widgets/userdialogs.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// "Bilder (*.jpg *.jpeg ...)" and all files, for a picture saved under another extension.
QString pictureFilter()
{
    // A list of "jpg;png" gives "Bilder (*.jpg *.png);;Alle Dateien (*)". Empty parts are skipped,
    // or a trailing semicolon would add the pattern "*.".
    QStringList patterns;
    for (const QString &extension : DecodablePictures.split(u';', Qt::SkipEmptyParts))
        patterns << u"*."_s + extension;
    return Translate(u"PictureFiles"_s, u"Bilder"_s) + u" ("_s + patterns.join(u' ') + u");;"_s +
           Translate(u"AllFiles"_s, u"Alle Dateien"_s) + u" (*)"_s;
}

// The folder the picture was in when it still is there, else the last picture folder,
// else the user's pictures folder.
QString proposedFolder(const QString &oldPath)
{
    return ExistingFolderOr(QFileInfo(oldPath).absolutePath(),
                            ExistingFolderOr(LastImageDir, GetMyPicturesFolder()));
}

} // namespace

int FindMotivePicture(TCalendarDocument &document, TUserDialogs &dialogs, QWidget *parent,
                      int index)
{
    // An index outside the list counts as nothing found, and no dialog appears.
    if (index < 0 || index >= document.motiveCount())
        return 0;
    const QString oldPath = QDir::fromNativeSeparators(document.motivePath(index));
    const QString title = Translate(u"FindPictureTitle"_s, u"Bild suchen: %s"_s)
                              .replace(u"%s"_s, QFileInfo(oldPath).fileName());
    const QString picture =
        dialogs.OpenFileName(parent, title, proposedFolder(oldPath), pictureFilter());
    if (picture.isEmpty())
        return 0;
    const int found = document.relinkMotives(index, picture);
    // Nothing was relinked, so the remembered picture folder stays as it was, just as after a
    // cancel.
    if (found == 0)
        return 0;
    LastImageDir = IncludeBackslash(QFileInfo(picture).absolutePath());
    // The count includes the motive the user asked about, so the others are one fewer: 4 found
    // reads as 3 more, while 2 found takes the singular text, which has no number in it.
    if (found > 1)
        dialogs.Tell(parent, QMessageBox::Information, Translate(u"Info"_s, u"Hinweis"_s),
                     FormatMessage(
                         found == 2
                             ? Translate(u"OneOtherFound"_s, u"In diesem Ordner wurde ein weiteres "
                                                             u"fehlendes Bild gefunden; es wurde "
                                                             u"ebenfalls verknüpft."_s)
                             : Translate(u"OthersFound"_s, u"In diesem Ordner wurden %d weitere "
                                                           u"fehlende Bilder gefunden; sie wurden "
                                                           u"ebenfalls verknüpft."_s),
                         {QString::number(found - 1)}));
    return found;
}
