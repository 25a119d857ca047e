#include "printshop/printshoppdf.h"

#include "common/safewrite.h"
#include "i18n/babylon.h"
#include "printshop/cmykpictures.h"
#include "printshop/ghostscriptpdfx.h"
#include "printshop/ghostscriptprofiles.h"
#include "printshop/pageboxes.h"
#include "printshop/pdfxparts.h"
#include "printshop/pdfxprefix.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

TPrintShopResult failure(const QString &error)
{
    return TPrintShopResult{false, error};
}

TPrintShopResult writeResult(const QString &file, const QByteArray &bytes)
{
    if (const TWriteResult written = WriteFileSafely(file, bytes); !written.ok)
        return failure(
            FormatMessage(Translate(u"PrintShopWriteFailed"_s,
                                    u"Die Datei %s kann nicht geschrieben werden (%s)."_s),
                          {QDir::toNativeSeparators(file), written.error}));
    return TPrintShopResult{true, {}};
}

QString workFileProblem(const TWriteResult &written)
{
    return written.ok ? QString()
                      : FormatMessage(Translate(u"PrintShopWorkFile"_s,
                                                u"Eine Arbeitsdatei kann nicht geschrieben "
                                                u"werden (%s)."_s),
                                      {written.error});
}

TPrintShopResult writePdfX(const QByteArray &qtPdf, const TSheetBoxes &boxes,
                           const TPrintShopOptions &options, const QString &file)
{
    const QString profile =
        options.cmykProfile.isEmpty() ? DefaultCmykProfile() : options.cmykProfile;
    if (profile.isEmpty())
        return failure(
            Translate(u"PrintShopNoProfile"_s,
                      u"Für PDF/X ist ein CMYK-Farbprofil nötig; bitte eines wählen."_s));
    if (const QString problem = CmykProfileProblem(profile); !problem.isEmpty())
        return failure(problem);
    TPdfXRun run;
    run.ghostscript = QStandardPaths::findExecutable(u"gs"_s);
    if (run.ghostscript.isEmpty())
        return failure(Translate(u"PrintShopNoGhostscript"_s,
                                 u"Für PDF/X wird das Programm Ghostscript (gs) gebraucht; es ist "
                                 u"nicht installiert."_s));
    const QString definitions = FindPdfXDefinitions(run.ghostscript);
    if (definitions.isEmpty())
        return failure(Translate(u"PrintShopNoPdfXDefinitions"_s,
                                 u"Ghostscript ist ohne seine PDF/X-Vorgaben (PDFX_def.ps) "
                                 u"installiert."_s));
    const TPdfBytes boxed = SetPageBoxes(qtPdf, boxes);
    if (!boxed.error.isEmpty())
        return failure(boxed.error);
    if (boxed.pages == 0)
        return failure(Translate(u"PrintShopNoPages"_s, u"Das PDF hat keine Seiten."_s));

    QTemporaryDir work;
    if (!work.isValid())
        return failure(workFileProblem(TWriteResult{false, work.errorString()}));
    run.workFolder = work.path();
    run.input = work.filePath(u"pages.pdf"_s);
    run.pages = boxed.pages;
    run.prefix = work.filePath(u"pdfx.ps"_s);
    // Ghostscript reads the profiles from the work folder: a path of the user's with
    // characters that separate its permission lists cannot get in the way.
    run.profiles = work.filePath(u"icc/"_s);
    if (const QString problem = MakeGhostscriptProfiles(definitions, profile, run.profiles);
        !problem.isEmpty())
        return failure(problem);
    run.profile = OutputProfileIn(run.profiles);
    // The pictures are converted here, on every core; Ghostscript then passes them through.
    const TPdfBytes cmyk = ConvertPicturesToCmyk(boxed.bytes, profile);
    if (!cmyk.error.isEmpty())
        return failure(cmyk.error);
    if (const QString problem = workFileProblem(WriteFileSafely(run.input, cmyk.bytes));
        !problem.isEmpty())
        return failure(problem);
    const QString title =
        options.title.isEmpty() ? QFileInfo(file).completeBaseName() : options.title;
    if (const QString problem = WritePdfXPrefix(definitions, run.prefix, run.profile,
                                                OutputConditionOf(profile), title);
        !problem.isEmpty())
        return failure(problem);

    const TPdfXParts parts = ConvertToPdfX(run);
    if (!parts.error.isEmpty())
        return failure(parts.error);
    const TPdfBytes joined = JoinPdfXParts(parts.files, boxes, title);
    if (!joined.error.isEmpty())
        return failure(joined.error);
    return writeResult(file, joined.bytes);
}

} // namespace

TPrintShopResult WritePrintShopPdf(const QByteArray &qtPdf, const TSheetBoxes &boxes,
                                   const TPrintShopOptions &options, const QString &file)
{
    if (const QString problem = SheetBoxesProblem(boxes); !problem.isEmpty())
        return failure(problem);
    if (options.pdfx)
        return writePdfX(qtPdf, boxes, options, file);
    const TPdfBytes boxed = SetPageBoxes(qtPdf, boxes);
    if (!boxed.error.isEmpty())
        return failure(boxed.error);
    return writeResult(file, boxed.bytes);
}
