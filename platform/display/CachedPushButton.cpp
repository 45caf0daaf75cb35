#include "CachedPushButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>


namespace BPrivate {


CachedPushButton::CachedPushButton(QWidget* parent)
	:
	QPushButton(parent)
{
}


void
CachedPushButton::SetBackground(const QColor& color)
{
	if (color == fBackground)
		return;
	fBackground = color;
	fCacheValid = false;
	update();
}


void
CachedPushButton::paintEvent(QPaintEvent* event)
{
	if (!fBackground.isValid() || fBackground.alpha() != 255) {
		QPushButton::paintEvent(event);
		return;
	}
	QStyleOptionButton option;
	initStyleOption(&option);
	PaintKey key = _Key(option);
	if (!fCacheValid || !(key == fCacheKey)) {
		_RenderCache(option);
		fCacheKey = key;
		fCacheValid = true;
	}
	QPainter painter(this);
	painter.drawPixmap(0, 0, fCache);
}


CachedPushButton::PaintKey
CachedPushButton::_Key(const QStyleOptionButton& option) const
{
	PaintKey key;
	key.state = uint(option.state);
	key.features = uint(option.features);
	key.size = size();
	key.ratio = devicePixelRatioF();
	key.palette = palette().cacheKey();
	key.font = font();
	key.background = fBackground.rgba();
	key.text = option.text;
	return key;
}


void
CachedPushButton::_RenderCache(const QStyleOptionButton& option)
{
	// The same drawing QPushButton does, onto the colour the parent
	// painted beneath it.
	qreal ratio = devicePixelRatioF();
	fCache = QPixmap(size() * ratio);
	fCache.setDevicePixelRatio(ratio);
	fCache.fill(fBackground);
	QStylePainter painter(&fCache, this);
	painter.setFont(font());
	painter.setPen(palette().color(foregroundRole()));
	painter.setBackground(palette().brush(backgroundRole()));
	painter.drawControl(QStyle::CE_PushButton, option);
}


}	// namespace BPrivate
