#pragma once

#include <QImage>
#include <QSize>

// Scaling pictures to thumbnail size.

// Every target pixel takes the source pixel under its centre: fast, no filtering.
QImage ResampleNearest(const QImage &source, QSize size);
// Separable Lanczos-3 filter, widened when shrinking so that every source pixel counts. A
// Grayscale8 source gives a Grayscale8 picture (one channel: a third of the work), any
// other an RGB32 one.
QImage ResampleLanczos3(const QImage &source, QSize size);

// The Lanczos-3 kernel: sinc(x) * sinc(x / 3) for |x| < 3, else 0.
double Lanczos3(double x);

// The size that fits into a square of the given side, keeping the aspect ratio: the long
// side becomes `side`, the short one is rounded (at least 1).
QSize FitIntoSquare(QSize size, int side);
