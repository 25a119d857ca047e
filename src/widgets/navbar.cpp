#include "widgets/navbar.h"

#include <QAbstractButton>
#include <QAction>
#include <QFrame>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An entry of a group: the action's icon and caption, left-aligned like a link list,
// highlighted under the pointer, greyed out when the action is disabled.
class NavBarItem : public QAbstractButton {
public:
    NavBarItem(QAction *action, QWidget *parent) : QAbstractButton(parent), m_action(action)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, this, &NavBarItem::sync);
        sync();
    }

    QSize sizeHint() const override
    {
        const int height = std::max(24, fontMetrics().height() + 8);
        return QSize(fontMetrics().horizontalAdvance(text()) + 36, height);
    }
    // The bar is never narrower than its longest caption: no entry is cut off.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (isEnabled() && (underMouse() || hasFocus()))
            p.fillRect(rect(), palette().color(QPalette::Highlight).lighter(185));
        const int side = 16;
        const QRect iconRect(6, (height() - side) / 2, side, side);
        icon().paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 isEnabled() ? QPalette::Link : QPalette::WindowText));
        const QRect textRect = rect().adjusted(iconRect.right() + 8, 0, -4, 0);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
    }

private:
    void sync()
    {
        QString caption = m_action->text();
        caption.remove(u'&');
        if (caption.endsWith(QStringLiteral("...")))
            caption.chop(3);
        setText(caption);
        setIcon(m_action->icon());
        setToolTip(m_action->toolTip());
        setEnabled(m_action->isEnabled());
        setVisible(m_action->isVisible());
        updateGeometry();
        update();
    }

    QAction *m_action;
};

} // namespace

TNavBarGroup::TNavBarGroup(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent), m_header(new QToolButton(this)), m_body(new QFrame(this)),
      m_bodyLayout(new QVBoxLayout(m_body))
{
    setObjectName(name);
    m_header->setText(caption);
    m_header->setCheckable(true);
    m_header->setChecked(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::DownArrow);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_header->setAutoRaise(true);

    auto *frame = static_cast<QFrame *>(m_body);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setBackgroundRole(QPalette::Base);
    frame->setAutoFillBackground(true);
    m_bodyLayout->setContentsMargins(4, 4, 4, 4);
    m_bodyLayout->setSpacing(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_body);
    connect(m_header, &QToolButton::toggled, this, &TNavBarGroup::SetExpanded);
}

QString TNavBarGroup::Caption() const
{
    return m_header->text();
}

void TNavBarGroup::SetCaption(const QString &caption)
{
    m_header->setText(caption);
}

bool TNavBarGroup::Expanded() const
{
    return m_header->isChecked();
}

void TNavBarGroup::SetExpanded(bool expanded)
{
    m_header->setChecked(expanded);
    m_header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_body->setVisible(expanded);
}

QAbstractButton *TNavBarGroup::AddAction(QAction *action)
{
    auto *item = new NavBarItem(action, m_body);
    m_bodyLayout->addWidget(item);
    return item;
}

void TNavBarGroup::SetContent(QWidget *content)
{
    content->setParent(m_body);
    m_bodyLayout->addWidget(content);
}

TNavBar::TNavBar(QWidget *parent) : QScrollArea(parent)
{
    auto *inner = new QWidget;
    m_groups = new QVBoxLayout(inner);
    m_groups->setContentsMargins(4, 4, 4, 4);
    m_groups->setSpacing(6);
    m_groups->addStretch(1);
    setWidget(inner);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
}

// As wide as the widest group, with room for the scroll bar that a small window shows.
QSize TNavBar::minimumSizeHint() const
{
    const QSize inner = widget()->minimumSizeHint();
    return QSize(inner.width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(),
                 QScrollArea::minimumSizeHint().height());
}

TNavBarGroup *TNavBar::AddGroup(const QString &name, const QString &caption, bool expanded)
{
    auto *group = new TNavBarGroup(name, caption, widget());
    group->SetExpanded(expanded);
    m_groups->insertWidget(m_groups->count() - 1, group);
    return group;
}
