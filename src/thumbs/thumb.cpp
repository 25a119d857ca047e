/*
 * Copies entries between lists, the texts travelling as one TThumbTexts, and leaves thumbnail
 * loading to the owning list.
 */
#include "thumbs/thumb.h"

#include "thumbs/thumblist.h"

void TThumb::Assign(const TThumb &source)
{
    FileName = source.FileName;
    FileSize = source.FileSize;
    FileDate = source.FileDate;
    Kind = source.Kind;
    Origin = source.Origin;
    SetTexts(source.Texts());
    Width = source.Width;
    Height = source.Height;
    Image = source.Image.copy();
    NoPicture = source.NoPicture;
    // With the source's number, storing the copy would delete a record it does not own.
    RecordNo = -1;
}

std::unique_ptr<TThumb> TThumb::Clone(TThumbList *newOwner) const
{
    auto copy = std::make_unique<TThumb>(newOwner);
    copy->Assign(*this);
    // Must follow Assign, which brings the source's order along with the texts.
    copy->Order = -1;
    return copy;
}

void TThumb::LoadThumbnail()
{
    if (Owner)
        Owner->LoadThumbnail(*this);
}

TThumbTexts TThumb::Texts() const
{
    // Filled by position: this sequence must match the declaration of TThumbTexts.
    return {Title, Description, DateText, Country, Notice, Comment, Category, Order};
}

void TThumb::SetTexts(const TThumbTexts &texts)
{
    Title = texts.Title;
    Description = texts.Description;
    DateText = texts.DateText;
    Country = texts.Country;
    Notice = texts.Notice;
    Comment = texts.Comment;
    Category = texts.Category;
    Order = texts.Order;
}
