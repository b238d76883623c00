// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/plot_picture.h"

#include <QBuffer>
#include <qcustomplot.h>

namespace quilm {

// Draws a chart through a pixmap of the asked size; plot_png() passes that picture to png_of(),
// which encodes it into a byte array in memory.
QImage plot_image(QCustomPlot& plot, QSize size) {
    return plot.toPixmap(size.width(), size.height()).toImage();
}

QByteArray png_of(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray plot_png(QCustomPlot& plot, QSize size) {
    return png_of(plot_image(plot, size));
}

} // namespace quilm
