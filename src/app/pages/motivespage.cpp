#include "app/pages/motivespage.h"

#include "widgets/thumblistview.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TMotivesPage::TMotivesPage(QWidget *parent) : QWidget(parent), m_albView(new TThumbListView(this))
{
    setObjectName(u"TabMotives"_s);
    m_albView->setObjectName(u"AlbView"_s);
    m_albView->SetDisplayOptions({doFileName, doImageSize, doDescr});
    m_albView->SetThumbStyle(tsRaised);
    m_albView->ShowAllFiles = true;
    m_albView->VirtualAdd = true;
    m_albView->ForwardOwnDrops = true; // the window reorders the project's pictures
    m_albView->AcceptFileDrops = true;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_albView);
    connect(m_albView, &TThumbListView::thumbChanged, this, &TMotivesPage::selectionChanged);
    connect(m_albView, &TThumbListView::clicked, this, &TMotivesPage::selectionChanged);
}

int TMotivesPage::MotiveCount() const
{
    return m_albView->Count();
}

int TMotivesPage::SelectedCount() const
{
    return m_albView->SelCount();
}
