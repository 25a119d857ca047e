/*
 * Finds the motives that lie beyond the calendar's last page and lets the user decide whether to
 * continue without them. The question is built from the list of lines, so an empty list means
 * there is nothing to ask.
 */
#include "app/motiveswithoutpage.h"

#include "i18n/babylon.h"
#include "widgets/userdialogs.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QStringList MotivesWithoutPageLines(const QStringList &images, int pages)
{
    QStringList lines;
    for (int i = std::max(0, pages); i < images.size(); ++i)
        lines << u"%1. %2"_s.arg(i + 1).arg(
            QFileInfo(QDir::fromNativeSeparators(images.at(i))).fileName());
    return lines;
}

bool ConfirmMotivesWithoutPage(TUserDialogs &dialogs, QWidget *parent, const QStringList &images,
                               int pages)
{
    const QStringList lines = MotivesWithoutPageLines(images, pages);
    if (lines.isEmpty())
        return true;
    const QString text =
        Translate(u"WithoutPageQuestion"_s,
                  u"Diese Motive liegen nach dem Ende des Zeitraums und haben keine Seite; sie "
                  u"werden nicht ausgegeben:\n\n%s\n\nDas Ende des Kalenders stellen Sie unter "
                  u"\"Zeitraum und Optionen\" ein. Trotzdem fortfahren?"_s)
            .replace(u"%s"_s, lines.join(u'\n'));
    // Yes is preselected; any other answer stops the caller.
    return dialogs.Ask(parent, QMessageBox::Warning, Translate(u"Info"_s, u"Hinweis"_s), text,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}
