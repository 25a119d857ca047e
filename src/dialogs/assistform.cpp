/*
 * Runs a two-page start dialog that only collects answers; they are read through the getters, and
 * nothing here creates or opens a project. The first page offers three choices, and only a new
 * project leads on to the second page, which asks for its name and first month. Button states come
 * from choiceChanged and nameChanged, each of which acts just while its own page is showing, so
 * the page has to be switched before either is called.
 */
#include "dialogs/assistform.h"

#include "widgets/artwork.h"
#include "widgets/formtranslator.h"
#include "widgets/named.h"
#include "widgets/startmonthedit.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The size is scaled from the label's own font, so a heading keeps its proportion to the other
// text: 10 points become 12.
QLabel *boldLabel(const QString &name, const QString &text)
{
    auto *label = named(new QLabel(text), name);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    label->setFont(font);
    return label;
}

QLabel *wrappedLabel(const QString &name, const QString &text)
{
    auto *label = named(new QLabel(text), name);
    label->setWordWrap(true);
    return label;
}

} // namespace

TAssistForm::TAssistForm(QWidget *parent)
    : QDialog(parent), m_pages(new QStackedWidget), m_tabMain(new QWidget), m_tabOpt1(new QWidget),
      m_rb1(named(new QRadioButton(u"Ein neues &Kalenderprojekt beginnen"_s), u"RB1"_s)),
      m_rb2(named(new QRadioButton(u"Ein bereits vorhandenes &Projekt öffnen"_s), u"RB2"_s)),
      m_rb3(named(new QRadioButton(u"&Direkt zum Programm wechseln"_s), u"RB3"_s)),
      m_dontShow(named(new QCheckBox(u"Diesen Assistenten künftig &nicht mehr anzeigen"_s),
                       u"ChkDontShowNextTime"_s)),
      m_name(named(new QLineEdit, u"EName"_s)),
      m_firstMonth(named(new TStartMonthEdit, u"StartMonth"_s)),
      m_back(named(new QPushButton(u"<< &Zurück"_s), u"BtnBack"_s)),
      m_next(named(new QPushButton(u"&Weiter >>"_s), u"BtnNext"_s)),
      m_finish(named(new QPushButton(u"&Fertigstellen"_s), u"BtnFinish"_s)),
      m_cancel(named(new QPushButton(u"&Abbrechen"_s), u"BtnCancel"_s))
{
    setObjectName(u"AssistForm"_s);
    setWindowTitle(u"Assistent"_s);
    setProperty("helpContext", 1);
    m_tabMain->setObjectName(u"TabMain"_s);
    m_tabOpt1->setObjectName(u"TabOpt1"_s);

    auto *picture = named(new QLabel, u"ImgAssist"_s);
    picture->setFrameShape(QFrame::Panel);
    picture->setFrameShadow(QFrame::Sunken);
    picture->setAlignment(Qt::AlignCenter);
    // The label is 4 pixels larger than the picture each way, which leaves 2 on every side for the
    // sunken frame.
    picture->setFixedSize(164, 204);
    picture->setPixmap(Artwork::CalendarSheet(QSize(160, 200), devicePixelRatioF()));

    auto *main = new QVBoxLayout(m_tabMain);
    main->addWidget(boldLabel(u"LWelcome1"_s, u"Herzlich willkommen!"_s));
    main->addWidget(wrappedLabel(
        u"LWelcome2"_s, u"An dieser Stelle stehen Ihnen folgende Möglichkeiten zur Verfügung:"_s));
    main->addSpacing(8);
    for (QRadioButton *option : {m_rb1, m_rb2, m_rb3}) {
        main->addWidget(option);
        // A change of choice toggles two buttons, the one switched off and the one switched on.
        // Reacting only to the latter updates the buttons once.
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                choiceChanged();
        });
    }
    main->addStretch(1);
    main->addWidget(m_dontShow);

    auto *options = new QVBoxLayout(m_tabOpt1);
    options->addWidget(boldLabel(u"LBlNewProject"_s, u"Ein neues Kalenderprojekt beginnen"_s));
    auto *nameLabel =
        wrappedLabel(u"Label1"_s, u"Bitte geben Sie einen &Namen für das Projekt an:"_s);
    nameLabel->setBuddy(m_name);
    options->addWidget(nameLabel);
    options->addWidget(m_name);
    auto *monthLabel = wrappedLabel(u"LFirstMonth"_s, u"Erster &Monat des Kalenders:"_s);
    // The label's Alt+M shortcut needs a field that can take the focus, hence the first field
    // inside the month editor.
    monthLabel->setBuddy(m_firstMonth->FirstField());
    options->addWidget(monthLabel);
    options->addWidget(m_firstMonth);
    options->addSpacing(8);
    options->addWidget(wrappedLabel(
        u"Label2"_s, u"Anschließend gelangen Sie zur Motivauswahl. Wählen Sie dort die Bilder für "
                     u"Ihren Kalender aus. Weitere Informationen finden Sie an den entsprechenden "
                     u"Stellen im Programm und in der Online-Hilfe."_s));
    options->addStretch(1);
    m_name->setMaxLength(255);

    // The first page added becomes the current one, and choiceChanged below relies on that to set
    // the initial buttons.
    m_pages->addWidget(m_tabMain);
    m_pages->addWidget(m_tabOpt1);

    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(m_pages, 1);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {m_back, m_next, m_finish, m_cancel})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    setMinimumSize(543, 257);

    connect(m_next, &QPushButton::clicked, this, &TAssistForm::BtnNextClick);
    connect(m_back, &QPushButton::clicked, this, &TAssistForm::BtnBackClick);
    connect(m_finish, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_name, &QLineEdit::textChanged, this, &TAssistForm::nameChanged);

    TranslateForm(this, true);
    m_rb1->setChecked(true);
    setDefaultButton(m_next);
    choiceChanged();
}

// Goes back to the first page but keeps the ticked choice and any name typed before. The page is
// switched ahead of choiceChanged, which would otherwise return early and leave the second page's
// button states. The check box has the opposite sense of showAtStart.
void TAssistForm::Prepare(bool showAtStart, const QDate &firstMonth)
{
    m_firstMonth->SetMonth(firstMonth);
    m_pages->setCurrentWidget(m_tabMain);
    setDefaultButton(m_next);
    m_dontShow->setChecked(!showAtStart);
    choiceChanged();
}

void TAssistForm::SetChoice(Choice choice)
{
    QRadioButton *option = choice == Choice::NewProject    ? m_rb1
                           : choice == Choice::OpenProject ? m_rb2
                                                           : m_rb3;
    option->setChecked(true);
    // The focus is where the choice is: the arrows move on from it, and what Enter does
    // is what the ticked option says.
    option->setFocus();
    // Ticking an option that is already ticked emits no signal, so the buttons are brought up to
    // date here in any case.
    choiceChanged();
}

TAssistForm::Choice TAssistForm::Chosen() const
{
    if (m_rb2->isChecked())
        return Choice::OpenProject;
    if (m_rb3->isChecked())
        return Choice::Program;
    return Choice::NewProject;
}

QString TAssistForm::ProjectName() const
{
    // The text as typed, not trimmed. With the other two choices the dialog can be accepted
    // without a name, so this may be empty or left from an earlier entry.
    return m_name->text();
}

QDate TAssistForm::FirstMonth() const
{
    return m_firstMonth->Month();
}

bool TAssistForm::DontShowNextTime() const
{
    return m_dontShow->isChecked();
}

void TAssistForm::setDefaultButton(QPushButton *button)
{
    for (QPushButton *candidate : {m_next, m_finish}) {
        candidate->setDefault(candidate == button);
        // An auto-default button takes over Enter when it gets the focus. Clearing the flag on the
        // other button of the pair keeps Enter on the intended one.
        candidate->setAutoDefault(candidate == button);
    }
}

// On the first page: a new project needs its name first; the others can finish at once.
void TAssistForm::choiceChanged()
{
    // On the second page the buttons depend on the name, so a choice set from code must not
    // overwrite them.
    if (m_pages->currentWidget() != m_tabMain)
        return;
    m_back->setEnabled(false);
    m_next->setEnabled(true);
    m_finish->setEnabled(!m_rb1->isChecked());
}

void TAssistForm::nameChanged()
{
    if (m_pages->currentWidget() != m_tabOpt1)
        return;
    // Without a name neither Next nor Finish can be used, and as Finish is the default here, Enter
    // does not close the dialog either.
    const bool named = !m_name->text().isEmpty();
    m_next->setEnabled(named);
    m_finish->setEnabled(named);
}

void TAssistForm::BtnNextClick()
{
    if (m_rb1->isChecked() && m_pages->currentWidget() == m_tabMain) {
        m_pages->setCurrentWidget(m_tabOpt1);
        setDefaultButton(m_finish);
        m_name->setFocus();
        m_back->setEnabled(true);
        // No text has changed yet, so no signal sets the buttons: a first visit with an empty name
        // disables both, while a return with a name kept from before enables them.
        nameChanged();
        return;
    }
    // Reached from the first page with one of the other two choices, and from the second page,
    // where Next does the same as Finish.
    accept();
}

void TAssistForm::BtnBackClick()
{
    // Only the page changes; the name and month stay in their fields for the next visit.
    m_pages->setCurrentWidget(m_tabMain);
    setDefaultButton(m_next);
    // The buttons as for a new project; the chosen option itself stays.
    m_back->setEnabled(false);
    // An empty name may have disabled Next on the second page, and without this the user could not
    // go forward again.
    m_next->setEnabled(true);
    m_finish->setEnabled(false);
}
