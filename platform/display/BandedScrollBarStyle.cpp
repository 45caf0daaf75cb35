#include "BandedScrollBarStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>


namespace BPrivate {


// The tallest band, in device pixels: Qt fills fewer than 96 rows on the
// calling thread.
static const int kBandDeviceRows = 64;


BandedScrollBarStyle::BandedScrollBarStyle()
	:
	QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
}


void
BandedScrollBarStyle::drawComplexControl(ComplexControl control,
	const QStyleOptionComplex* option, QPainter* painter,
	const QWidget* widget) const
{
	const qreal ratio = painter->device() != nullptr
		? painter->device()->devicePixelRatioF() : 1;
	// A band must start on a device pixel.
	if (control != CC_ScrollBar || ratio != std::round(ratio)) {
		QProxyStyle::drawComplexControl(control, option, painter, widget);
		return;
	}
	QRect area = option->rect;
	if (painter->hasClipping())
		area &= painter->clipBoundingRect().toAlignedRect();
	if (area.isEmpty())
		return;
	// The style sets clips of its own: each band is drawn into an image
	// of its own size, then copied.
	const int bandRows = std::max(1, kBandDeviceRows / (int)ratio);
	QImage band(QSize(area.width(), bandRows) * ratio,
		QImage::Format_ARGB32_Premultiplied);
	band.setDevicePixelRatio(ratio);
	for (int top = area.top(); top <= area.bottom(); top += bandRows) {
		band.fill(Qt::transparent);
		QPainter bandPainter(&band);
		bandPainter.setRenderHints(painter->renderHints());
		bandPainter.translate(-area.left(), -top);
		QProxyStyle::drawComplexControl(control, option, &bandPainter,
			widget);
		bandPainter.end();
		const int rows = std::min(bandRows, area.bottom() + 1 - top);
		painter->drawImage(QPoint(area.left(), top), band,
			QRect(0, 0, area.width() * ratio, rows * ratio));
	}
}


}	// namespace BPrivate
