#pragma once

#include "render/frontpage.h"

#include <QWidget>

class TThumbList;

// The live preview of the front page: title, text and the motives' thumbnails.
class TIndexDisplay : public QWidget {
    Q_OBJECT
public:
    explicit TIndexDisplay(QWidget *parent = nullptr);

    TFrontPage &Page() { return m_page; }
    // The motives' thumbnails, in motive order (not owned).
    void SetImageThumbs(TThumbList *thumbs);

    QSize PaperSize = DefaultPaperSize;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TFrontPage m_page;
    TThumbList *m_thumbs = nullptr;
};
