#pragma once

#include <QWidget>

class QListWidget;

// The motives page: the project's pictures in page order. The thumbnail grid with its
// drag and drop replaces the plain list once it exists.
class TMotivesPage : public QWidget {
    Q_OBJECT
public:
    explicit TMotivesPage(QWidget *parent = nullptr);

    QListWidget *AlbView() const { return m_albView; }
    // Shows the pictures; an empty list empties the view.
    void ShowMotives(const QStringList &pictures);
    int MotiveCount() const;
    int SelectedCount() const;

signals:
    void selectionChanged();

private:
    QListWidget *m_albView;
};
