#pragma once

#include "widgets/userdialogs.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

// Answers the program's modal questions from a script, so that no test waits on a modal
// loop. Every question asked is recorded; a question without a scripted answer fails the
// expectation of the test through `unexpected`.
class TScriptedDialogs : public TUserDialogs {
public:
    QList<QMessageBox::StandardButton> answers; // for Ask, in order
    QStringList fileNames;                      // for OpenFileName and SaveFileName
    QList<QStringList> fileLists;               // for OpenFileNames
    std::function<int(QDialog *)> run;          // for Run; rejects when unset
    std::function<void()> whileAsking;          // runs before Ask answers, as a modal loop would

    QStringList asked;      // texts of Ask
    QStringList told;       // texts of Tell
    QStringList ranDialogs; // object names of the dialogs run
    QStringList proposed;   // the folder or file each file dialog proposed
    int unexpected = 0;

    QMessageBox::StandardButton Ask(QWidget *, QMessageBox::Icon, const QString &,
                                    const QString &text, QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton) override
    {
        asked << text;
        if (whileAsking)
            whileAsking();
        if (answers.isEmpty()) {
            ++unexpected;
            return QMessageBox::Cancel;
        }
        return answers.takeFirst();
    }
    void Tell(QWidget *, QMessageBox::Icon, const QString &, const QString &text) override
    {
        told << text;
    }
    QString OpenFileName(QWidget *, const QString &, const QString &folder,
                         const QString &) override
    {
        proposed << folder;
        return nextFileName();
    }
    QStringList OpenFileNames(QWidget *, const QString &, const QString &folder,
                              const QString &) override
    {
        proposed << folder;
        return fileLists.isEmpty() ? QStringList() : fileLists.takeFirst();
    }
    QString SaveFileName(QWidget *, const QString &, const QString &file, const QString &,
                         const QString &) override
    {
        proposed << file;
        return nextFileName();
    }
    int Run(QDialog *dialog) override
    {
        ranDialogs << dialog->objectName();
        return run ? run(dialog) : int(QDialog::Rejected);
    }

private:
    QString nextFileName()
    {
        if (fileNames.isEmpty()) {
            ++unexpected;
            return QString();
        }
        return fileNames.takeFirst();
    }
};
