#include "widgets/foldericons.h"

#include <QFileIconProvider>
#include <QFileInfo>

TFolderIcons::TFolderIcons()
{
    const QFileIconProvider theme;
    m_folder = theme.icon(QAbstractFileIconProvider::Folder);
    m_drive = theme.icon(QAbstractFileIconProvider::Drive);
    m_file = theme.icon(QAbstractFileIconProvider::File);
}

QIcon TFolderIcons::icon(IconType type) const
{
    switch (type) {
    case Folder:
        return m_folder;
    case Drive:
    case Computer:
        return m_drive;
    default:
        return m_file;
    }
}

QIcon TFolderIcons::icon(const QFileInfo &info) const
{
    if (info.isRoot())
        return m_drive;
    return info.isDir() ? m_folder : m_file;
}
