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
 * The view that holds the button may have its own parent draw the picture
 * (DrawPicture()), with the button's updates disabled so that Qt does not
 * paint it as a widget of its own; the button then tells that view through
 * the look-changed hook whenever what it shows changes.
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

#include <functional>


namespace BPrivate {


class CachedPushButton : public QPushButton {
public:
								CachedPushButton(QWidget* parent);

	// The colour the parent paints under the button.
			void				SetBackground(const QColor& color);

	// Whether the button can be shown as a copy of its picture: only over
	// an opaque colour.
			bool				HasOpaqueBackground() const;

	// Copies the picture of the button as it is now to where, in the
	// painter's coordinates; renders it first when it is out of date.
			void				DrawPicture(QPainter& painter,
									const QPoint& where);

	// Called, while the button's updates are disabled, after an event
	// that changed what the button shows.
			void				SetLookChangedHook(
									std::function<void()> hook);

protected:
	virtual	bool				event(QEvent* event) override;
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
			bool				_PictureIsCurrent();
			void				_UpdatePicture();
			void				_RenderCache(const QStyleOptionButton& option);

			QColor				fBackground;
			QPixmap				fCache;
			PaintKey			fCacheKey;
			bool				fCacheValid = false;
			std::function<void()> fLookChanged;
};


}	// namespace BPrivate


#endif	// _CACHED_PUSH_BUTTON_H
