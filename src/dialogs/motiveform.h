#pragma once

#include <QDialog>
#include <QTimer>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QStatusBar;
class TPictureViewer;
class TCalendarDocument;
class TUserDialogs;

// Shows the document's current motive large, with its title and description to edit, and
// steps through the motives. Title and description belong to the picture's entry in its
// folder's thumbnail library, not to the project: the document writes them there when the
// dialog steps on or closes.
class TMotiveForm : public QDialog {
    Q_OBJECT
public:
    explicit TMotiveForm(QWidget *parent = nullptr);

    // Set by the caller before each showing.
    TCalendarDocument *Document = nullptr;
    TUserDialogs *Dialogs = nullptr; // for "Bild suchen..."
    bool Changed = false;

    void ShowMotive();
    void CommitEdits();
    void Step(int delta);

    TPictureViewer *Img() const { return m_img; }
    QLineEdit *ETitle() const { return m_title; }
    QPlainTextEdit *Memo() const { return m_memo; }
    QAction *AcPrev() const { return m_prev; }
    QAction *AcNext() const { return m_next; }
    QAction *AcFindPicture() const { return m_findPicture; }
    QLabel *Panel(int i) const { return m_panels[i]; }
    QTimer *DelayTimer() { return &m_delayTimer; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public:
    // Every way of closing commits the edits.
    void done(int result) override;

private:
    void updateStepActions();
    void findPicture();
    void pictureLoaded();
    void adjustZoom();
    void loadProgress(int percent);

    TPictureViewer *m_img;
    QLineEdit *m_title;
    QPlainTextEdit *m_memo;
    QAction *m_prev;
    QAction *m_next;
    QAction *m_findPicture;
    QAction *m_findPictureSeparator;
    QLabel *m_panels[3] = {};
    QProgressBar *m_progress;
    QTimer m_delayTimer;
    bool m_filling = false;
};
