#include "widgets/filedialogsetting.h"

TFileDialogSetting::TFileDialogSetting(const QString &name, const QString &filter,
                                       const QString &title, QObject *owner)
    : QObject(owner), m_filter(filter), m_title(title)
{
    setObjectName(name);
}
