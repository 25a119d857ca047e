#include "document/pagepreparation.h"

#include "document/calendardocument.h"

void PreparePage(TMonthPage &page, const TCalendarDocument &document, int index,
                 const TPageEnvironment &environment)
{
    const TAlbum &album = document.album();
    PreparePage(page, album, document.motive(index), index, album.StartDate.date().addMonths(index),
                environment);
}

TCalendarJob MakeCalendarJob(const TCalendarDocument &document, int first, int last,
                             const TPageEnvironment &environment)
{
    QList<TMotive> motives;
    for (int i = 0; i < document.motiveCount(); ++i)
        motives << document.motive(i);
    return MakeCalendarJob(document.album(), std::move(motives), first, last, environment);
}
