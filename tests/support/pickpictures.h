#pragma once

#include "dialogs/imgselform.h"
#include "widgets/thumblistview.h"

#include <QDialog>
#include <QTest>

// Plays the user of the picture selection dialog: shows it on a folder, waits until the
// folder's scan has ended, marks the named pictures and confirms.
inline int PickPictures(QDialog *dialog, const QString &folder, const QStringList &names)
{
    auto *form = qobject_cast<TImgSelForm *>(dialog);
    if (!form)
        return QDialog::Rejected;
    form->StartFolder = folder;
    form->show();
    TThumbListView *view = form->ThumbView();
    if (!QTest::qWaitFor([view] { return view->ThumbList() && !view->Scanning(); }, 20000))
        return QDialog::Rejected;
    for (const QString &name : names)
        view->SetSelected(view->IndexOfName(name), true);
    form->hide();
    return QDialog::Accepted;
}
