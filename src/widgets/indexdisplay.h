#pragma once

#include "render/frontpage.h"
#include "thumbs/screenthumbnails.h"

#include "widgets/paperpreview.h"

class TThumbList;

// The live preview of the front page: title, text and the motives' thumbnails.
class TIndexDisplay : public TPaperPreview {
    Q_OBJECT
public:
    explicit TIndexDisplay(QWidget *parent = nullptr);

    TFrontPage &Page() { return m_page; }
    // The motives' thumbnails, in motive order (not owned).
    void SetImageThumbs(TThumbList *thumbs);
    // The picture file of a motive, for cells larger than its thumbnail (empty: none).
    std::function<QString(int k)> PathOfMotive;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The motive's thumbnail, or a sharper picture where the cell has more device pixels.
    QImage motivePicture(int k, QSize cell);

    TFrontPage m_page;
    TThumbList *m_thumbs = nullptr;
    TScreenThumbnails m_screenThumbnails;
};
