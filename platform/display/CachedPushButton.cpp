#include "CachedPushButton.h"

#include <QEvent>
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


bool
CachedPushButton::HasOpaqueBackground() const
{
	return fBackground.isValid() && fBackground.alpha() == 255;
}


void
CachedPushButton::DrawPicture(QPainter& painter, const QPoint& where)
{
	_UpdatePicture();
	painter.drawPixmap(where, fCache);
}


void
CachedPushButton::SetLookChangedHook(std::function<void()> hook)
{
	fLookChanged = std::move(hook);
}


bool
CachedPushButton::event(QEvent* event)
{
	bool handled = QPushButton::event(event);
	// With its updates disabled the button's own repaints go nowhere: the
	// view drawing its picture must hear of every change of look (pressed,
	// hovered, focused, enabled, ...).
	if (!updatesEnabled() && fLookChanged && event->type() != QEvent::Paint
		&& !_PictureIsCurrent())
		fLookChanged();
	return handled;
}


void
CachedPushButton::paintEvent(QPaintEvent* event)
{
	if (!HasOpaqueBackground()) {
		QPushButton::paintEvent(event);
		return;
	}
	QPainter painter(this);
	DrawPicture(painter, QPoint(0, 0));
}


bool
CachedPushButton::_PictureIsCurrent()
{
	QStyleOptionButton option;
	initStyleOption(&option);
	return fCacheValid && _Key(option) == fCacheKey;
}


void
CachedPushButton::_UpdatePicture()
{
	QStyleOptionButton option;
	initStyleOption(&option);
	PaintKey key = _Key(option);
	if (!fCacheValid || !(key == fCacheKey)) {
		_RenderCache(option);
		fCacheKey = key;
		fCacheValid = true;
	}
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
