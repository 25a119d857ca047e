#pragma once

#include "project/globals.h"
#include "startup/startup.h"

#include <QFile>
#include <QTemporaryDir>

// The program speaks English while it lives (the language file beside the program, as
// an English installation has it), German otherwise.
class TLanguageScope {
public:
    TLanguageScope(const QTemporaryDir &programDir, bool english) : m_programDir(programDir)
    {
        if (english)
            QFile::copy(QStringLiteral(KVP_SOURCE_DATA_DIR "/english.lng"), besideProgram());
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
    }
    ~TLanguageScope()
    {
        QFile::remove(besideProgram());
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
    }
    TLanguageScope(const TLanguageScope &) = delete;
    TLanguageScope &operator=(const TLanguageScope &) = delete;

private:
    QString besideProgram() const { return m_programDir.filePath(EnglishLanguageFileName); }
    const QTemporaryDir &m_programDir;
};
