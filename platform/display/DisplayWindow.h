/*
 * DisplayWindow: the desktop window of one BWindow.
 *
 * A top-level widget whose geometry is the window's content area (its
 * frame in screen coordinates); it holds the widgets of the window's views
 * by token. Its close box and the window manager's close request become a
 * CloseRequestedEvent; the window never closes itself, the kit decides.
 * Not resizable / not zoomable / not closable follow the window's flags.
 *
 * The window decides which views their parents draw (ViewWidget): a view
 * that can be drawn so is, unless it overlaps a sibling that Qt paints (Qt
 * paints a parent before its children, so stacking could not be kept).
 * Changes are noted for review; ReviewDrawing() settles them before
 * anything is painted, checking a changed view that its parent draws
 * against the siblings Qt paints as found at the last whole review.
 *
 * The views lie in the window's content (WindowContent), at the size the
 * kit gave the window, inside a scroll area: a window is never taller than
 * its screen's free area (from its top down, or a third of the screen at
 * least), and one whose content is taller shows a vertical scroll bar
 * beside it and scrolls by the wheel and the keyboard. The kit's frame
 * stays the content's; only a move or a resize by the user is reported.
 * The scroll bar is drawn in bands (BandedScrollBarStyle), so that
 * painting it hands no work to Qt's thread pool.
 *
 * What lies beyond the screen's edges is not painted on the screen (see
 * ViewWidget::VisiblePart()); the window paints whatever a move, a resize
 * or a change of screens brings into view.
 *
 * Lives on the display thread only; owned by DisplayServer, which deletes
 * it on DestroyWindowCommand or when the display shuts down.
 */
#ifndef _DISPLAY_WINDOW_H
#define _DISPLAY_WINDOW_H

#include "ViewWidget.h"
#include "WindowContent.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QScreen;
class QScrollArea;


namespace BPrivate {


class BandedScrollBarStyle;


// The window flags and types the display honours (the values of
// InterfaceDefs.h, which the display does not include).
enum : uint32 {
	kWindowNotMovable		= 0x00000001,
	kWindowNotResizable		= 0x00000002,
	kWindowNotClosable		= 0x00000020,
	kWindowNotZoomable		= 0x00000040,
	kWindowAvoidFocus		= 0x00002000,
	kWindowNotMinimizable	= 0x00004000
};

enum : int32 {
	kWindowTypeModal		= 3,
	kWindowTypeBordered		= 20,
	kWindowTypeFloating		= 21
};


class DisplayWindow : public QWidget {
public:
								DisplayWindow(int32 token,
									const WindowState& state,
									const EventEmitter& emitter);
	virtual						~DisplayWindow() override;

			int32				Token() const { return fToken; }

			void				SetTitle(const std::string& title);
			void				SetFrame(const FrameSpec& frame);

			status_t			CreateView(const CreateViewCommand& command);
			status_t			UpdateView(const UpdateViewCommand& command);
			status_t			SetViewFrame(int32 view,
									const FrameSpec& frame);
			status_t			RemoveView(int32 view);
			status_t			InvalidateView(int32 view);
			status_t			FocusView(int32 view);

			ViewWidget*			FindView(int32 token) const;

	// The widget that holds the window's views, in the kit's coordinates.
			QWidget*			Content() const;
	// Scrolls so that the point of the content is in view.
			void				Reveal(const QPoint& point);

	// Settles which views their parents draw after the changes since the
	// last call; the server calls it before anything may be painted.
			void				ReviewDrawing();

protected:
	virtual	void				closeEvent(QCloseEvent* event) override;
	virtual	void				keyPressEvent(QKeyEvent* event) override;
	virtual	void				moveEvent(QMoveEvent* event) override;
	virtual	void				resizeEvent(QResizeEvent* event) override;
	virtual	void				showEvent(QShowEvent* event) override;

private:
			void				_ApplyFlags(const WindowState& state);
			QRect				_ShownGeometry(const QRect& model) const;
			void				_ReportFrameIfMoved();
			QRect				_OnScreenArea() const;
			void				_PaintNewlyOnScreen();
			void				_Forget(QWidget* widget);
	// The changes to the children of one parent since the last review.
	struct PendingReview {
		QPointer<QWidget>	parent;
		bool				all = false;
		std::vector<QPointer<ViewWidget>> views;
	};

			PendingReview&		_PendingReview(QWidget* parent);
			void				_ReviewLater(ViewWidget* view, bool created);
			void				_ReviewAllLater(QWidget* parent);
			void				_ReviewControlsLater(ViewWidget* view);
			void				_Review(const PendingReview& review);
			void				_ReviewChildren(QWidget* parent);
			void				_WatchScreenGeometry(QScreen* screen);
			status_t			_WithView(int32 token,
									const std::function<void(ViewWidget*)>&
										action);

			int32				fToken;
			uint32				fFlags;
			EventEmitter		fEmitter;
			QRect				fModelGeometry;
			// Where the window is shown for the model's geometry.
			QRect				fShownGeometry;
			// The scroll bar's; outlives the scroll area.
			std::unique_ptr<BandedScrollBarStyle> fScrollBarStyle;
			QScrollArea*		fScrollArea;
			WindowContent*		fContent;
			// What lay on a screen when the window last moved.
			QRect				fOnScreenArea;
			bool				fWatchesScreen = false;
			// The current screen's geometry changes; replaced when the
			// window changes screens.
			QMetaObject::Connection fScreenGeometryWatch;
			std::map<int32, ViewWidget*> fViews;
			std::vector<PendingReview> fPendingReviews;
			// By parent, the frames of the children Qt paints, as of the
			// parent's last whole review.
			std::map<const QWidget*, std::vector<QRect>> fPaintedByQt;
};


}	// namespace BPrivate


#endif	// _DISPLAY_WINDOW_H
