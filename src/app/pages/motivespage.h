#pragma once

#include <QWidget>

class TThumbListView;

// The motives page: the project's pictures in page order as a grid of thumbnails with
// their titles and descriptions. Dragging reorders them; pictures dropped from a file
// manager are added where they fall.
class TMotivesPage : public QWidget {
    Q_OBJECT
public:
    explicit TMotivesPage(QWidget *parent = nullptr);

    TThumbListView *AlbView() const { return m_albView; }
    int MotiveCount() const;
    int SelectedCount() const;

signals:
    void selectionChanged();

private:
    TThumbListView *m_albView;
};
