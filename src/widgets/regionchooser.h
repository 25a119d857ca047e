#pragma once

#include <QWidget>

class QComboBox;
class THolidayRegistry;

// Chooses the region whose holidays the calendar shows, from the holiday rules: the
// country ("Keine" for none), then its state or canton, then the part of that where the
// rules know one. Names follow the program's language.
class TRegionChooser : public QWidget {
    Q_OBJECT
public:
    explicit TRegionChooser(const THolidayRegistry &rules, QWidget *parent = nullptr);

    // Shows the region (empty: none) without telling of a choice.
    void setRegion(const QString &code);
    QString region() const;
    // Names the entries anew, after the program's language changed.
    void retranslate();

protected:
    // The rules are read when the chooser is first shown, not when the window is made.
    void showEvent(QShowEvent *event) override;

signals:
    // The user chose a region (empty: none).
    void regionChosen(const QString &code);

private:
    void fillCountries();
    void fillStates(const QString &country);
    void fillParts(const QString &state);
    void chosen();
    void showRegion(const QString &code);

    bool m_filled = false;
    QString m_region;                // what setRegion asked for before the lists were filled
    const THolidayRegistry &m_rules; // the countries and regions offered
    QComboBox *m_country;
    QComboBox *m_state;
    QComboBox *m_part;
};
