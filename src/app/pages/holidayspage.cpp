#include "app/pages/holidayspage.h"

#include "project/album.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

THolidaysPage::THolidaysPage(QWidget *parent)
    : QWidget(parent), m_useHolidays(new QCheckBox(u"Feiertage verwenden"_s)),
      m_dates(new QTreeWidget)
{
    setObjectName(u"TabHolidays"_s);
    m_useHolidays->setObjectName(u"ChkUseHolidays"_s);
    m_dates->setObjectName(u"LBDates"_s);
    m_dates->setHeaderLabels({u"Datum"_s, u"Beschreibung"_s});
    m_dates->setColumnWidth(0, 80);
    m_dates->setRootIsDecorated(false);
    m_dates->header()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto *buttons = new QVBoxLayout;
    for (const auto &[name, text] : {std::pair{u"BtnAdd"_s, u"Feiertag hinzufügen..."_s},
                                     {u"BtnEdit"_s, u"Bearbeiten"_s},
                                     {u"BtnDelete"_s, u"Löschen"_s}}) {
        auto *button = new QPushButton(text);
        button->setObjectName(name);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto *list = new QHBoxLayout;
    list->addWidget(m_dates, 1);
    list->addLayout(buttons);
    auto *group = new QGroupBox(u"Feiertage"_s);
    group->setObjectName(u"GBHolidays"_s);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_useHolidays);
    groupLayout->addLayout(list, 1);
    (new QVBoxLayout(this))->addWidget(group);
}

void THolidaysPage::ShowProject(const TAlbum *album)
{
    const QSignalBlocker blocker(m_useHolidays);
    m_useHolidays->setChecked(album ? album->UseHolidays : true);
}
