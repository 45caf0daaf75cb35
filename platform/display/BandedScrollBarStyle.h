/*
 * BandedScrollBarStyle: the application's style, but a scroll bar is drawn
 * in horizontal bands.
 *
 * Qt's raster engine splits a fill of more than about a hundred rows over
 * its thread pool and waits for the pool to finish. A window's vertical
 * scroll bar is a strip as tall as the screen and a few pixels wide: its
 * few thousand pixels cost less to fill than the hand-over does, and it is
 * painted again whenever the content grows. Drawn band by band into an
 * image of fewer rows than that, then copied, every fill stays on the
 * display thread. The bar looks exactly as the style draws it whole (the
 * style's groove is opaque). Everything else is the application's style.
 *
 * Set on a window's scroll bars only. Lives on the display thread; owned
 * by the DisplayWindow, which destroys its scroll area first.
 */
#ifndef _BANDED_SCROLL_BAR_STYLE_H
#define _BANDED_SCROLL_BAR_STYLE_H

#include <QProxyStyle>


namespace BPrivate {


class BandedScrollBarStyle : public QProxyStyle {
public:
								BandedScrollBarStyle();

	virtual	void				drawComplexControl(ComplexControl control,
									const QStyleOptionComplex* option,
									QPainter* painter,
									const QWidget* widget = nullptr) const
									override;
};


}	// namespace BPrivate


#endif	// _BANDED_SCROLL_BAR_STYLE_H
