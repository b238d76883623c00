// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/plot_picture.h"

#include <QBuffer>
#include <qcustomplot.h>

namespace quilm {

// Draws a plot off screen at the given pixel size; plot_png encodes that same picture through a
// buffer in memory and returns the bytes.
QImage plot_image(QCustomPlot& plot, QSize size) {
    return plot.toPixmap(size.width(), size.height()).toImage();
}

QByteArray plot_png(QCustomPlot& plot, QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    plot_image(plot, size).save(&buffer, "PNG");
    return bytes;
}

} // namespace quilm
