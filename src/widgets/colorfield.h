#pragma once

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>

class QPushButton;
class QToolButton;

// A colour choice: sixteen colour buttons in two rows, a bar showing the chosen colour,
// and a button that opens the system's colour dialog.
class TColorField : public QWidget {
    Q_OBJECT
public:
    explicit TColorField(QWidget *parent = nullptr);

    // The sixteen colours of the buttons; the last is near-white, not white.
    static const std::array<QColor, 16> &Palette();

    QColor SelColor() const { return m_selColor; }
    void SetSelColor(const QColor &color);
    void SetBtnCaption(const QString &caption);
    QPushButton *MoreColorsButton() const { return m_more; }
    QToolButton *ColorButton(int n) const { return m_buttons.at(n); }

    // Opens the colour dialog; tests replace it. Returns an invalid colour when cancelled.
    std::function<QColor(QWidget *parent)> AskColor;

signals:
    // The user chose a colour.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_selColor = Qt::black;
    std::array<QToolButton *, 16> m_buttons{};
    QPushButton *m_more;
};
