#include "app/lockholdernote.h"

#include "i18n/babylon.h"

using namespace Qt::StringLiterals;

QString LockHolderNote(qint64 processId)
{
    // The space stays outside the text, where no translation can lose it.
    return processId > 0 ? u" "_s + FormatMessage(Translate(u"CliLockHolder"_s, u"(Prozess %d)"_s),
                                                  {QString::number(processId)})
                         : QString();
}
