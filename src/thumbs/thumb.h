#pragma once

#include "thumbs/filekinds.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TThumbList;

// The texts of an entry: what the user, the metadata and the order gave the picture.
struct TThumbTexts {
    QString Title;
    std::optional<QStringList> Description;
    QString DateText;
    QString Country;
    QString Notice;
    QString Comment;
    QString Category;
    qint32 Order = -1;

    bool operator==(const TThumbTexts &) const = default;
};

// The entry of one file in a folder's thumbnail list.
class TThumb {
public:
    explicit TThumb(TThumbList *owner = nullptr) : Owner(owner) {}

    QString FileName;    // without folder; the entry's key within its list
    qint32 FileSize = 0; // bytes
    double FileDate = 0; // last write, days since 1899-12-30, local time
    TFileKind Kind = fkNone;
    QString Origin;   // a scanned file gets its folder
    QString Title;    // motive title
    qint32 Width = 0; // the upright full picture
    qint32 Height = 0;
    QImage Image; // decoded thumbnail (at most 80 x 80), only while needed
    std::optional<QStringList> Description; // motive description lines
    QString DateText;                       // picture date and time from EXIF
    QString Country;
    QString Notice;    // rights notice, else camera make and model
    qint32 Order = -1; // custom order number, 0-based
    bool Selected = false;
    qint32 RecordNo = -1; // record in the store; -1 none
    QString Comment;
    QString Category; // comma-separated category names
    TThumbList *Owner = nullptr;
    bool NoPicture = false; // the image is an icon, not a picture thumbnail
    bool Missing = false;   // a motive whose picture file is gone (never stored)

    // The texts as the library last held them (read or written by the owner). A text that
    // differs from them was changed here and is not stored yet.
    TThumbTexts StoredTexts;
    TThumbTexts Texts() const;
    void SetTexts(const TThumbTexts &texts);

    // Copies the stored fields and the image; the copy has no record.
    void Assign(const TThumb &source);
    // A new entry of the new owner with this entry's fields and no order.
    std::unique_ptr<TThumb> Clone(TThumbList *newOwner) const;
    // Asks the owner to decode the stored thumbnail when none is in memory.
    void LoadThumbnail();
};
