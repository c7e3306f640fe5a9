#pragma once
// A figure painted with QPainter on any paint device: the plots window, PNG
// images and the printed report. Qt GUI only, no widgets.

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <string_view>
#include <vector>

#include "DesignReport.h"
#include "Figure.h"

class QPainter;

namespace velmora {

// Lays the figure out for `rect` (painter coordinates) with `font` as the
// legend's font, measured on the painter's device, and paints it there on a
// white ground. Returns the box of every text drawn, in painter coordinates.
std::vector<QRectF> PaintFigure(QPainter& painter, const QRectF& rect, const Figure& figure, const QFont& font);

// The figure on a white image of `size` logical pixels at `scale` device
// pixels each.
QImage FigureImage(const Figure& figure, const QSize& size, qreal scale, const QFont& font);

// The drawing of the wound ring, as PaintFigure paints a figure: title
// (Windows-1251) on top unless empty, `font` for its texts.
std::vector<QRectF> PaintWinding(QPainter& painter, const QRectF& rect, const WindingInstructions& winding,
                                 std::string_view title, const QFont& font);
QImage WindingImage(const WindingInstructions& winding, std::string_view title, const QSize& size, qreal scale,
                    const QFont& font);

}  // namespace velmora
