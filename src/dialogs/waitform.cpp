/*
 * Builds a small non-modal window that stays on top, with two lines of text and one button. Its
 * visibility is the only running state: Start shows it, while the button, Escape and the close box
 * all end in reject, which hides it and signals the abort. Hiding then passes the activation back
 * to the parent window.
 */
#include "dialogs/waitform.h"

#include "widgets/artwork.h"
#include "widgets/formtranslator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TWaitForm::TWaitForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_headline(new QLabel),
      m_pageLine(new QLabel)
{
    setObjectName(u"WaitForm"_s);
    setProperty("helpContext", 400);
    setWindowTitle(u"Bitte warten..."_s);
    setModal(false);
    auto *picture = new QLabel;
    picture->setPixmap(Artwork::CalendarSheet(QSize(24, 24), devicePixelRatioF()));
    m_headline->setObjectName(u"Label1"_s);
    m_headline->setProperty("tag", 1); // printing or writing a PDF, set by code
    m_pageLine->setObjectName(u"Label2"_s);
    m_pageLine->setProperty("tag", 1); // the page being printed, set by code
    auto *abort = new QPushButton(u"&Abbrechen"_s);
    abort->setObjectName(u"BtnAbort"_s);
    connect(abort, &QPushButton::clicked, this, &TWaitForm::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(m_headline, 0, 1);
    layout->addWidget(m_pageLine, 1, 1);
    layout->addWidget(abort, 2, 0, 1, 2, Qt::AlignHCenter);
    TranslateForm(this, true);
    setFixedSize(sizeHint().expandedTo(QSize(238, 94)));
}

void TWaitForm::SetHeadline(const QString &text)
{
    m_headline->setText(text);
    // A new headline may need more width, so the fixed size is taken again; a hint of 300 by 80
    // gives 300 by 94.
    setFixedSize(sizeHint().expandedTo(QSize(238, 94)));
}

void TWaitForm::SetPageLine(const QString &text)
{
    m_pageLine->setText(text);
}

QString TWaitForm::PageLine() const
{
    return m_pageLine->text();
}

void TWaitForm::Start()
{
    if (parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - rect().center());
    }
    show();
    raise();
}

// "Abbrechen", Escape and the close box all hide the window; the print command stops
// before its next page.
void TWaitForm::reject()
{
    // Read before hide, since afterwards it would be false in any case. A second reject on a
    // hidden window therefore emits nothing.
    const bool wasRunning = isVisible();
    hide();
    if (wasRunning)
        emit aborted();
}

void TWaitForm::closeEvent(QCloseEvent *event)
{
    event->ignore();
    reject();
}

void TWaitForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    const QWidget *active = QApplication::activeWindow();
    // Another active window of the application keeps the activation; the parent gets it only when
    // no window or this one has it.
    if (parentWidget() && (!active || active == this))
        parentWidget()->window()->activateWindow();
}
