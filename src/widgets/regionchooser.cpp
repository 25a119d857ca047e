#include "widgets/regionchooser.h"

#include "holidays/holidayregistry.h"
#include "i18n/babylon.h"
#include "project/globals.h"
#include "widgets/named.h"

#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString nameOf(const THolidayRegion &region)
{
    return EnglishActive ? region.nameEn : region.nameDe;
}

QString nameOf(const TCountryRules &country)
{
    return EnglishActive ? country.nameEn : country.nameDe;
}

// Names in the alphabet of the program's language, not of the desktop's.
template<typename T> void sortByName(QList<T> &list)
{
    const QCollator collator(LanguageLocale());
    std::sort(list.begin(), list.end(), [&collator](const T &a, const T &b) {
        return collator.compare(nameOf(a), nameOf(b)) < 0;
    });
}

// The regions one level below `code` (DE-BY below DE, DE-BY-AUGSBURG below DE-BY), in the
// order of their names.
QList<THolidayRegion> regionsBelow(const THolidayRegistry &rules, const QString &code)
{
    QList<THolidayRegion> below;
    if (const TCountryRules *country = rules.countryOf(code)) {
        for (const THolidayRegion &region : country->regions) {
            if (region.code.section(u'-', 0, -2) == code)
                below.append(region);
        }
    }
    sortByName(below);
    return below;
}

void selectData(QComboBox *box, const QString &code)
{
    const int index = box->findData(code);
    box->setCurrentIndex(std::max(index, 0));
}

} // namespace

TRegionChooser::TRegionChooser(const THolidayRegistry &rules, QWidget *parent)
    : QWidget(parent), m_rules(rules), m_country(named(new QComboBox, u"CBRegionCountry"_s)),
      m_state(named(new QComboBox, u"CBRegionState"_s)),
      m_part(named(new QComboBox, u"CBRegionPart"_s))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QComboBox *box : {m_country, m_state, m_part}) {
        box->setProperty("tag", 1); // the regions' names, set in the program's language
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        layout->addWidget(box);
    }
    layout->addStretch(1);
    // The label's access key leads to the first list.
    setFocusProxy(m_country);
    connect(m_country, &QComboBox::activated, this, [this] {
        fillStates(m_country->currentData().toString());
        chosen();
    });
    connect(m_state, &QComboBox::activated, this, [this] {
        fillParts(m_state->currentData().toString());
        chosen();
    });
    connect(m_part, &QComboBox::activated, this, &TRegionChooser::chosen);
}

void TRegionChooser::fillCountries()
{
    m_country->clear();
    m_country->addItem(Translate(u"RegionNone"_s, u"Keine"_s), QString());
    QList<TCountryRules> countries = m_rules.countries();
    sortByName(countries);
    for (const TCountryRules &country : std::as_const(countries))
        m_country->addItem(nameOf(country), country.code);
}

void TRegionChooser::fillStates(const QString &country)
{
    m_state->clear();
    const QList<THolidayRegion> states =
        country.isEmpty() ? QList<THolidayRegion>() : regionsBelow(m_rules, country);
    m_state->addItem(Translate(u"RegionWholeCountry"_s, u"Ganzes Land"_s), country);
    for (const THolidayRegion &state : states)
        m_state->addItem(nameOf(state), state.code);
    m_state->setVisible(!states.isEmpty());
    fillParts(country);
}

void TRegionChooser::fillParts(const QString &state)
{
    m_part->clear();
    const bool isState = state.count(u'-') == 1;
    const QList<THolidayRegion> parts =
        isState ? regionsBelow(m_rules, state) : QList<THolidayRegion>();
    m_part->addItem(Translate(u"RegionWholeState"_s, u"Ganze Region"_s), state);
    for (const THolidayRegion &part : parts)
        m_part->addItem(nameOf(part), part.code);
    m_part->setVisible(!parts.isEmpty());
}

void TRegionChooser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_filled)
        return;
    m_filled = true;
    fillCountries();
    showRegion(m_region);
}

void TRegionChooser::setRegion(const QString &code)
{
    m_region = code;
    if (m_filled)
        showRegion(code);
}

void TRegionChooser::showRegion(const QString &code)
{
    const QSignalBlocker countryBlocker(m_country);
    const QSignalBlocker stateBlocker(m_state);
    const QSignalBlocker partBlocker(m_part);
    const QString country = m_rules.knows(code) ? code.left(2) : QString();
    selectData(m_country, country);
    fillStates(country);
    if (country.isEmpty())
        return;
    const QString state = code.section(u'-', 0, 1);
    selectData(m_state, state);
    fillParts(m_state->currentData().toString());
    selectData(m_part, code);
}

QString TRegionChooser::region() const
{
    if (!m_filled)
        return m_region;
    if (m_country->currentData().toString().isEmpty())
        return {};
    return m_part->currentData().toString();
}

void TRegionChooser::retranslate()
{
    if (!m_filled)
        return;
    const QString code = region();
    {
        const QSignalBlocker blocker(m_country);
        fillCountries();
    }
    showRegion(code);
}

void TRegionChooser::chosen()
{
    m_region = region();
    emit regionChosen(m_region);
}
