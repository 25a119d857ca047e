/*
 * Opens the list of the picture's folder, finds or adds the picture's entry, sets its texts and
 * has the list store it.
 */
#include "thumbs/motivetexts.h"

#include "thumbs/thumblist.h"

#include <QDir>
#include <QFileInfo>

bool StoreMotiveTexts(const QString &picturePath, const QString &title,
                      const QStringList &description)
{
    const QFileInfo info(QDir::fromNativeSeparators(picturePath));
    TThumbList library;
    library.OpenFolder(info.absolutePath(), false, nullptr, false);
    // Leaves before any entry is added or changed.
    if (library.TempStore())
        return false;
    int index = library.IndexOf(info.fileName());
    if (index < 0)
        index = library.AddFile(info.absoluteFilePath(), library.Folder(), QString());
    TThumb *thumb = library.Thumbs(index);
    if (!thumb)
        return false;
    thumb->LoadThumbnail();
    thumb->Title = title;
    // A description cleared in the dialog is cleared here too.
    if (description.join(QString()).trimmed().isEmpty())
        thumb->Description.reset();
    else
        thumb->Description = description;
    library.UpdateThumb(*thumb);
    // Records are numbered from 1 and -1 stands for none, so an entry without a record counts as
    // not stored.
    return thumb->RecordNo > 0;
}
