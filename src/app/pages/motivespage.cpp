#include "app/pages/motivespage.h"

#include <QFileInfo>
#include <QListWidget>
#include <QVBoxLayout>

TMotivesPage::TMotivesPage(QWidget *parent) : QWidget(parent), m_albView(new QListWidget(this))
{
    setObjectName(QStringLiteral("TabMotives"));
    m_albView->setObjectName(QStringLiteral("AlbView"));
    m_albView->setProperty("tag", 1); // entries are pictures, not texts to translate
    m_albView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_albView);
    connect(m_albView, &QListWidget::itemSelectionChanged, this, &TMotivesPage::selectionChanged);
}

void TMotivesPage::ShowMotives(const QStringList &pictures)
{
    m_albView->clear();
    for (const QString &picture : pictures) {
        auto *item = new QListWidgetItem(QFileInfo(picture).fileName(), m_albView);
        item->setToolTip(picture);
    }
    emit selectionChanged();
}

int TMotivesPage::MotiveCount() const
{
    return m_albView->count();
}

int TMotivesPage::SelectedCount() const
{
    return int(m_albView->selectedItems().size());
}
