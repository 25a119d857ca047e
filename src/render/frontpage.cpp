#include "render/frontpage.h"

#include "imaging/pictureloader.h"
#include "render/pagetext.h"
#include "render/painttarget.h"
#include "render/pictureoutput.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QColor kFrameColour(0x64, 0x64, 0x64);

} // namespace

QSize TFrontPage::Grid(int n, bool landscape)
{
    if (n <= 0)
        return QSize(0, 0);
    const int root = int(std::sqrt(double(n)));
    if (!landscape) {
        const int cols = root;
        return QSize(cols, n / cols + (n % cols > 0 ? 1 : 0));
    }
    const int rows = root;
    return QSize(n / rows + (n % rows > 0 ? 1 : 0), rows);
}

TFrontPage::TFrontPage()
{
    InstallFaceSubstitutes();
}

QImage TFrontPage::LoadMotivePicture(const QString &path, QSize paper, int pages)
{
    if (path.isEmpty())
        return {};
    const QSize grid = Grid(pages, paper.width() > paper.height());
    TLoadOptions options;
    // A cell is a fraction of the sheet; half of it is plenty for the reduced decoder.
    if (!grid.isEmpty())
        options.atLeast = QSize(paper.width() / grid.width(), paper.height() / grid.height()) / 2;
    return LoadPictureFile(path, options).image;
}

TFrontPageSizes TFrontPage::Paint(const TPaintTarget &t)
{
    TFrontPageSizes sizes;
    QPainter &p = *t.painter;
    const bool landscape = t.paper.width() > t.paper.height();
    const TPaperRect sheet = PaperAndMargins(Borders, t.paper, t.screen, t.client);
    if (t.screen)
        p.fillRect(QRect(QPoint(0, 0), t.client), OwnerColor);
    if (!sheet.valid)
        return sizes;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (t.screen) {
        p.fillRect(sheet.paper.rect(), BackgroundColor);
        p.setPen(kFrameColour);
        p.drawRect(sheet.paper.Left, sheet.paper.Top, sheet.paper.width() - 1,
                   sheet.paper.height() - 1);
    }
    TRectL r = sheet.inner;
    const double s = sheet.scale;
    const int havail = sheet.havail;
    // The texts are laid out on the paper, in its pixels, and drawn scaled where the page
    // is smaller: the preview shows the sizes and line breaks the paper gets.
    const int paperWidth =
        t.screen ? PaperAndMargins(Borders, t.paper, false, QSize()).inner.width() : r.width();

    // The title: never larger than its font, smaller until it fits 5 % of the height.
    const int th = Trunc(havail * 0.05 * s);
    const int paperTh = Trunc(havail * 0.05);
    if (TitleFont)
        p.setPen(colorFromValue(TitleFont->Color));
    const int pad = std::max(RoundHalfEven(paperTh * 0.1), 1);
    TLaidOutText title =
        LayOutShrunkText(TitleFont ? TitleFont->Font : p.font(),
                         QSize(paperWidth, paperTh - 2 * pad), t.dpi, Title, false);
    title.rect.translate(0, pad);
    DrawLaidOutText(p, QRectF(r.Left, r.Top, r.width(), th), s, title, t.dpi);
    sizes.titlePointSize = title.font.pointSize();
    r.Top += th;

    // The text: up to ten lines' height; the font shrinks until all lines fit.
    if (Text && !Text->isEmpty()) {
        const int n = std::min<int>(10, int(Text->size()));
        const int tth = Trunc(n * (havail * 0.03 * s));
        const int paperTth = Trunc(n * (havail * 0.03));
        if (TextFont)
            p.setPen(colorFromValue(TextFont->Color));
        // Measured and drawn without a final line break, which Qt would count as a line.
        const TLaidOutText text =
            LayOutShrunkText(TextFont ? TextFont->Font : p.font(), QSize(paperWidth, paperTth),
                             t.dpi, Text->join(u'\n'), true);
        DrawLaidOutText(p, QRectF(r.Left, r.Top, r.width(), tth), s, text, t.dpi);
        sizes.textPointSize = text.font.pointSize();
        r.Top += tth;
    }

    // The motives.
    if (Motive) {
        ImageCount = std::min(ImageCount, MotiveCount);
        const QSize grid = Grid(ImageCount, landscape);
        if (grid.width() > 0 && grid.height() > 0) {
            const int cw = r.width() / grid.width();
            const int chh = r.height() / grid.height();
            int k = 0;
            for (int row = 0; row < grid.height(); ++row) {
                for (int col = 0; col < grid.width(); ++col, ++k) {
                    // Cells beyond the page count stay empty.
                    if (k >= ImageCount)
                        continue;
                    TRectL c{r.Left + col * cw, r.Top + row * chh, r.Left + (col + 1) * cw,
                             r.Top + (row + 1) * chh};
                    const int cpad = RoundHalfEven(c.width() * 0.05);
                    c = TRectL{c.Left + cpad, c.Top + cpad, c.Right - cpad, c.Bottom - cpad};
                    const int aw = c.width();
                    const int ah = c.height();
                    const double ratio = t.screen ? t.devicePixelRatio : 1;
                    const QImage picture = Motive(k, t.screen, (QSizeF(aw, ah) * ratio).toSize());
                    if (picture.width() <= 0 || picture.height() <= 0)
                        continue;
                    int W = aw;
                    int H = Trunc(double(aw) / picture.width() * picture.height());
                    if (H > ah) {
                        W = Trunc(double(ah) / picture.height() * picture.width());
                        H = ah;
                    }
                    DrawPicture(t, p, QRect(c.Left + aw / 2 - W / 2, c.Top + ah / 2 - H / 2, W, H),
                                picture, TPictureKind::Photo);
                }
            }
        }
    }
    p.restore();
    return sizes;
}
