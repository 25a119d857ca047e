/*
 * Lets the user pick pictures from a folder shown as thumbnails. A folder is chosen in the tree or
 * through the list of places; both end in the tree's current index, whose change makes
 * SysTreeChange open the folder in the thumbnail view. The view reports back with its progress and
 * the end of its scan. The tree's model is built on first need and kept, while places and
 * thumbnails are renewed at each showing. Folder changes count only while m_shown is set.
 */
#include "dialogs/imgselform.h"

#include "common/folderpath.h"
#include "i18n/babylon.h"
#include "project/globals.h"
#include "widgets/formtranslator.h"
#include "widgets/named.h"
#include "widgets/thumblistview.h"
#include "widgets/unreachablefiles.h"
#include "widgets/userdialogs.h"

#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Mounted media a user plugs in: cards, sticks and discs.
bool isRemovableMount(const QStorageInfo &storage)
{
    // The trailing slashes matter: /media/user/CARD is accepted, a volume mounted on /media itself
    // is not.
    const QString root = storage.rootPath();
    return storage.isValid() && storage.isReady() &&
           (root.startsWith(u"/media/"_s) || root.startsWith(u"/run/media/"_s) ||
            root.startsWith(u"/mnt/"_s));
}

} // namespace

TImgSelForm::TImgSelForm(TUserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_sysTree(named(new QTreeView, u"SysTree"_s)),
      m_places(named(new QListWidget, u"Places"_s)),
      m_thumbView(named(new TThumbListView, u"ThumbView"_s)),
      m_progress(named(new QProgressBar, u"ProgressBar"_s))
{
    setObjectName(u"ImgSelForm"_s);
    setWindowTitle(u"Bilder auswählen"_s);
    setProperty("helpContext", 100);
    setSizeGripEnabled(true);
    resize(715, 383);

    m_sysTree->header()->hide();
    m_sysTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sysTree->setIndentation(19);
    m_sysTree->setRootIsDecorated(true);

    m_places->setProperty("tag", 1); // names of folders
    m_places->setMaximumHeight(96);
    m_places->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_places->setTextElideMode(Qt::ElideMiddle);
    connect(m_places, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { SelectFolder(item->data(Qt::UserRole).toString()); });

    auto *left = new QWidget;
    left->setMinimumWidth(180);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_places);
    leftLayout->addWidget(m_sysTree, 1);

    m_thumbView->SetDisplayOptions({doFileName, doImageSize});
    m_thumbView->SetSortOrder(soFileName);
    m_thumbView->SetThumbStyle(tsRaised);
    m_thumbView->OLEDragDrop = true;
    connect(m_thumbView, &TThumbListView::doubleClicked, this, [this] {
        // A double click on empty space with nothing selected must not close the dialog.
        if (m_thumbView->SelCount() > 0)
            accept();
    });
    connect(m_thumbView, &TThumbListView::progress, this, &TImgSelForm::ThumbViewProgress);
    // Told once the scan has ended, outside the list's own notification.
    connect(m_thumbView, &TThumbListView::listChanged, this, [this](TThumbNotifyType type) {
        if (type == tnEndDirScan)
            QMetaObject::invokeMethod(this, &TImgSelForm::tellUnreachableFiles,
                                      Qt::QueuedConnection);
    });

    auto *splitter = named(new QSplitter, u"Splitter1"_s);
    splitter->addWidget(left);
    splitter->addWidget(m_thumbView);
    // Extra width goes to the thumbnails when the dialog grows; the folder side keeps its width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({265, 450});
    splitter->setChildrenCollapsible(false);

    auto *ok = named(new QPushButton(u"&OK"_s), u"BtnOK"_s);
    ok->setDefault(true);
    ok->setMinimumWidth(80);
    auto *cancel = named(new QPushButton(u"&Abbrechen"_s), u"BtnCancel"_s);
    cancel->setMinimumWidth(80);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = named(new QWidget, u"PBottom"_s);
    auto *buttons = new QHBoxLayout(bottom);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *statusBar = named(new QStatusBar, u"StatusBar"_s);
    statusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = named(new QLabel, u"StatusPanel%1"_s.arg(i));
        m_panels[i]->setProperty("tag", 1);
        m_panels[i]->setTextFormat(Qt::PlainText); // folder and file names are never markup
    }
    statusBar->addWidget(m_panels[0], 1);
    statusBar->addWidget(m_panels[1]);
    statusBar->addWidget(m_progress);
    statusBar->addWidget(m_panels[2]);
    m_progress->setMaximumWidth(120);
    m_progress->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(splitter, 1);
    layout->addWidget(bottom);
    layout->addWidget(statusBar);

    // OK is the default button, so without the filter Enter in the tree or the places would close
    // the dialog instead of opening a folder.
    m_sysTree->installEventFilter(this);
    m_places->installEventFilter(this);
    TranslateForm(this, true);
    showHint();
}

// Handles Enter and Return for the two folder lists and passes on everything else. Returning true
// consumes the key even when no entry is current, so it never reaches the OK button.
bool TImgSelForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    if (watched == m_sysTree) {
        const QModelIndex current = m_sysTree->currentIndex();
        if (current.isValid()) {
            // The current index does not change here, so no currentChanged arrives and
            // SysTreeChange has to be called directly. cleanPath drops a trailing slash, so
            // /home/a/ and /home/a compare as the same folder.
            m_sysTree->setExpanded(current, true);
            // The folder shown already is not scanned again.
            if (QDir::cleanPath(SelectedFolder()) != QDir::cleanPath(m_thumbView->Folder()))
                SysTreeChange();
        }
    } else if (watched == m_places) {
        if (QListWidgetItem *item = m_places->currentItem())
            SelectFolder(item->data(Qt::UserRole).toString());
    } else {
        return QDialog::eventFilter(watched, event);
    }
    return true;
}

// Does its work once, on the first showing or the first SelectFolder, so that creating the dialog
// does not start reading the file system. It also creates m_icons, which fillPlaces dereferences
// and therefore needs beforehand.
void TImgSelForm::ensureFolderTree()
{
    if (m_folders)
        return;
    m_icons.emplace();
    m_folders = new QFileSystemModel(this);
    // Folders only; the tree never renames anything.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setReadOnly(true);
    m_folders->setIconProvider(&*m_icons);
    m_folders->setRootPath(u"/"_s);
    m_sysTree->setModel(m_folders);
    m_sysTree->setRootIndex(m_folders->index(u"/"_s));
    // Column 0 holds the name; the model's further columns, such as size and date, are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_sysTree->hideColumn(column);
    // setModel gives the view a new selection model, so this connection can only be made after it.
    connect(m_sysTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TImgSelForm::SysTreeChange);
}

// Members are destroyed before QObject deletes its children, so a model left to its parent would
// outlast m_icons. If the tree was never built, the pointer is null and delete does nothing.
TImgSelForm::~TImgSelForm()
{
    delete m_folders; // ends the model's thread while the icons it asks for still exist
}

void TImgSelForm::showHint()
{
    m_panels[0]->setText(Translate(u"ImgSelInfo"_s,
                                   u"Bitte markieren Sie die für den Kalender zu verwendenden "
                                   u"Bilder und bestätigen Sie mit OK."_s));
}

// The hint is set from code through Translate, so it has to be fetched again when the language
// changes.
void TImgSelForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        showHint();
}

// Filled anew at each showing, so media plugged in or removed since the last time are taken into
// account.
void TImgSelForm::fillPlaces()
{
    m_places->clear();
    const auto add = [&](const QString &name, const QString &path,
                         QAbstractFileIconProvider::IconType icon) {
        // The empty path needs its own test, because QDir takes it for the current directory,
        // which exists.
        if (path.isEmpty() || !QDir(path).exists())
            return;
        auto *item = new QListWidgetItem(m_icons->icon(icon), name, m_places);
        // Clicks and Enter read the path back from this role; the visible text is only a name.
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
    };
    add(Translate(u"PlaceHome"_s, u"Persönlicher Ordner"_s), QDir::homePath(),
        QAbstractFileIconProvider::Folder);
    add(Translate(u"PlacePictures"_s, u"Bilder"_s), GetMyPicturesFolder(),
        QAbstractFileIconProvider::Folder);
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        if (!isRemovableMount(storage))
            continue;
        // A medium without a label shows its folder's name, not the whole mount path.
        const QString label =
            storage.name().isEmpty() ? QDir(storage.rootPath()).dirName() : storage.name();
        add(label, storage.rootPath(), QAbstractFileIconProvider::Drive);
    }
}

// Before the tree is built the view has no valid index, so the result is empty and m_folders is
// not touched.
QString TImgSelForm::SelectedFolder() const
{
    const QModelIndex current = m_sysTree->currentIndex();
    return current.isValid() ? IncludeBackslash(m_folders->filePath(current)) : QString();
}

bool TImgSelForm::SelectFolder(const QString &folder)
{
    // An empty name would turn into the current directory here, which is why the next test looks
    // at the argument and not only at the path.
    const QString path = QDir(QDir::fromNativeSeparators(folder)).absolutePath();
    if (folder.isEmpty() || !QDir(path).exists())
        return false;
    ensureFolderTree();
    const QModelIndex index = m_folders->index(path);
    if (!index.isValid())
        return false;
    // A changed index triggers SysTreeChange, which opens the folder if the dialog is shown.
    // Selecting the folder that is already current triggers nothing.
    m_sysTree->setCurrentIndex(index);
    m_sysTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    return true;
}

void TImgSelForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ensureFolderTree();
    // Must be set before a folder is selected below, since SysTreeChange returns at once while it
    // is false.
    m_shown = true;
    // ThumbViewProgress hides the bar only at 100, so a scan cut short could have left it visible.
    m_progress->hide();
    m_thumbView->CloseFolder();
    fillPlaces();
    const QString start = IncludeBackslash(QDir::fromNativeSeparators(StartFolder));
    // If the tree already stands on the start folder, selecting it would give no signal, so the
    // folder just closed is reopened directly. Otherwise the start folder is tried first, then the
    // pictures folder, then the home folder, until one can be selected.
    if (StartFolder.isEmpty() || start != SelectedFolder()) {
        if (!SelectFolder(StartFolder))
            SelectFolder(GetMyPicturesFolder()) || SelectFolder(QDir::homePath());
    } else {
        SysTreeChange();
    }
    m_thumbView->setFocus();
}

// Only a running scan is stopped. The folder is not closed until the next showEvent, so the
// selection can still be read after OK.
void TImgSelForm::hideEvent(QHideEvent *event)
{
    m_shown = false;
    if (m_thumbView->Scanning())
        m_thumbView->ThumbList()->StopScan();
    QDialog::hideEvent(event);
}

void TImgSelForm::tellUnreachableFiles()
{
    // This runs queued, so the list may have changed since the scan ended; it is asked for its
    // present state, and a null list is allowed for.
    const TThumbList *list = m_thumbView->ThumbList();
    if (!list || list->UnreachableFiles().isEmpty())
        return;
    m_dialogs.Tell(this, QMessageBox::Warning, Translate(u"Info"_s, u"Hinweis"_s),
                   UnreachableFilesMessage(list->Folder(), list->UnreachableFiles()));
}

void TImgSelForm::SysTreeChange()
{
    if (!m_shown)
        return;
    // The scan of the previous folder ends before the next one is opened.
    if (m_thumbView->Scanning())
        m_thumbView->ThumbList()->StopScan();
    const QString folder = SelectedFolder();
    if (!folder.isEmpty())
        m_thumbView->OpenFolder(folder);
}

void TImgSelForm::ThumbViewProgress(int percent)
{
    // 0 leaves the bar as it is, so it appears only once there is progress to show. At 100 both
    // blocks run: the bar is filled, then reset and hidden, so the next scan does not begin with
    // the old value.
    if (percent > 0) {
        m_progress->show();
        m_progress->setValue(percent);
    }
    if (percent == 100) {
        m_progress->setValue(0);
        m_progress->hide();
        m_panels[1]->setText(u" "_s);
    }
}
