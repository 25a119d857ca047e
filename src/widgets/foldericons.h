#pragma once

#include <QAbstractFileIconProvider>
#include <QIcon>

// The icons of a folder tree: one for folders, one for drives, one for anything else.
// Qt's own provider asks the icon theme for every entry it shows, and a theme lookup that
// finds nothing searches hundreds of folders each time: a tree of fifty folders cost the
// start of the program a fifth of a second. The icons are looked up once, here; the
// folder model asks from its own thread, which copies of a made icon allow.
class TFolderIcons : public QAbstractFileIconProvider {
public:
    TFolderIcons();
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;

private:
    QIcon m_folder;
    QIcon m_drive;
    QIcon m_file;
};
