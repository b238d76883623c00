// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QCustomPlot;

namespace quilm {

// A chart drawn at the given pixel size, e.g. for a picture embedded in a protocol.
QImage plot_image(QCustomPlot& plot, QSize size);
QByteArray plot_png(QCustomPlot& plot, QSize size);
// A picture as PNG.
QByteArray png_of(const QImage& image);

} // namespace quilm
