#pragma once

#include "widgets/foldericons.h"

#include <QDialog>

#include <optional>

class QFileSystemModel;
class QLabel;
class QListWidget;
class QProgressBar;
class QTreeView;
class TThumbListView;
class TUserDialogs;

// Lets the user pick pictures: a tree of folders on the left, the thumbnails of the chosen
// folder on the right, appearing while the folder is scanned. After OK the caller reads
// the marked entries from ThumbView and closes its folder.
class TImgSelForm : public QDialog {
    Q_OBJECT
public:
    // `dialogs` tells of files the folder holds but cannot show.
    explicit TImgSelForm(TUserDialogs &dialogs, QWidget *parent = nullptr);
    ~TImgSelForm() override;

    QString StartFolder; // set by the caller before showing: the folder shown first

    TThumbListView *ThumbView() const { return m_thumbView; }
    QTreeView *SysTree() const { return m_sysTree; }
    QListWidget *Places() const { return m_places; }
    QProgressBar *ProgressBar() const { return m_progress; }
    // The folder selected in the tree, ending with "/"; empty when none.
    QString SelectedFolder() const;
    // Selects a folder in the tree, which shows its pictures; false when it does not exist.
    bool SelectFolder(const QString &folder);

    void SysTreeChange();
    void ThumbViewProgress(int percent);

protected:
    void showEvent(QShowEvent *event) override;
    // A new language: the hint in the status bar follows it.
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Enter in the folder tree or the places opens the folder instead of closing the dialog.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHint();
    void fillPlaces();
    void tellUnreachableFiles();

    TUserDialogs &m_dialogs;
    // Made when the dialog is first shown, not with the program's main window.
    void ensureFolderTree();

    // Outlive the folder model, which asks for icons from its thread.
    std::optional<TFolderIcons> m_icons;
    QFileSystemModel *m_folders = nullptr;
    QTreeView *m_sysTree;
    QListWidget *m_places;
    TThumbListView *m_thumbView;
    QProgressBar *m_progress;
    QLabel *m_panels[3] = {};
    bool m_shown = false;
};
