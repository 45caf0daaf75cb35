/*
 * CachedPushButton: a push button that keeps the picture of its last paint.
 *
 * A window that grows is painted whole again on every platform that drops
 * the old contents of a resized window, and laying out and drawing a
 * button's text is most of that paint. This button paints itself once
 * into a picture, over the opaque colour its parent fills it with, and
 * then copies that picture until anything it is drawn from changes: its
 * size, text, font, palette or style state (pressed, hovered, focused,
 * enabled, default). Over a colour that is not opaque it paints directly,
 * as a plain QPushButton.
 *
 * Lives on the display thread only; owned by its Qt parent.
 */
#ifndef _CACHED_PUSH_BUTTON_H
#define _CACHED_PUSH_BUTTON_H

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QString>


namespace BPrivate {


class CachedPushButton : public QPushButton {
public:
								CachedPushButton(QWidget* parent);

	// The colour the parent paints under the button.
			void				SetBackground(const QColor& color);

protected:
	virtual	void				paintEvent(QPaintEvent* event) override;

private:
	// Everything the style draws a push button from.
	struct PaintKey {
		uint		state = 0;
		uint		features = 0;
		QSize		size;
		qreal		ratio = 0;
		qint64		palette = 0;
		QFont		font;
		QRgb		background = 0;
		QString		text;

		bool		operator==(const PaintKey& other) const = default;
	};

			PaintKey			_Key(const QStyleOptionButton& option) const;
			void				_RenderCache(const QStyleOptionButton& option);

			QColor				fBackground;
			QPixmap				fCache;
			PaintKey			fCacheKey;
			bool				fCacheValid = false;
};


}	// namespace BPrivate


#endif	// _CACHED_PUSH_BUTTON_H
