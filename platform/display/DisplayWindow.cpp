#include "DisplayWindow.h"

#include "BandedScrollBarStyle.h"
#include "DisplayConversions.h"
#include "WindowKeys.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <algorithm>


namespace BPrivate {


// The platform's panel grey, shown where no view covers the window.
static const QColor kPanelBackground(216, 216, 216);


DisplayWindow::DisplayWindow(int32 token, const WindowState& state,
	const EventEmitter& emitter)
	:
	QWidget(nullptr),
	fToken(token),
	fFlags(state.flags),
	fEmitter(emitter),
	fScrollBarStyle(new BandedScrollBarStyle),
	fScrollArea(new QScrollArea(this)),
	fContent(new WindowContent)
{
	setAttribute(Qt::WA_DeleteOnClose, false);
	QPalette palette = this->palette();
	palette.setColor(QPalette::Window, kPanelBackground);
	setPalette(palette);
	fScrollArea->setFrameShape(QFrame::NoFrame);
	fScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	fScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
	fScrollArea->verticalScrollBar()->setStyle(fScrollBarStyle.get());
	fScrollArea->setWidget(fContent);
	// The content paints all of its background itself; where a window
	// made larger shows more than the content, the panel grey shows.
	fContent->setAutoFillBackground(false);
	fScrollArea->viewport()->setBackgroundRole(QPalette::Window);
	_ApplyFlags(state);
	SetTitle(state.title);
	SetFrame(state.frame);
}


DisplayWindow::~DisplayWindow()
{
	// The view widgets go with their Qt parents; forget them first so
	// nothing looks them up half destroyed.
	fViews.clear();
	// The scroll bar goes before its style.
	delete fScrollArea;
}


void
DisplayWindow::SetTitle(const std::string& title)
{
	setWindowTitle(MakeShownLineQString(title));
}


void
DisplayWindow::SetFrame(const FrameSpec& frame)
{
	QRect geometry = MakeQRect(frame);
	if (geometry.width() < 1 || geometry.height() < 1)
		geometry.setSize(QSize(std::max(1, geometry.width()),
			std::max(1, geometry.height())));
	fModelGeometry = geometry;
	fShownGeometry = _ShownGeometry(geometry);
	if (fFlags & kWindowNotResizable)
		setFixedSize(fShownGeometry.size());
	setGeometry(fShownGeometry);
	// The window first: a content taller than the window's old size
	// would bring up the scroll bar, and paint it, until the scroll area
	// learnt of the window's new size and took it down again.
	fContent->resize(geometry.size());
}


// The model's geometry, as tall as the screen's free area below its top
// allows (a third of the screen at least, the whole at most); a window cut
// so grows by the width of its scroll bar.
QRect
DisplayWindow::_ShownGeometry(const QRect& model) const
{
	QScreen* screen = QGuiApplication::screenAt(model.topLeft());
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	if (screen == nullptr)
		return model;
	const QRect available = screen->availableGeometry();
	const int room = available.bottom() + 1
		- std::max(model.top(), available.top());
	const int tallest = std::clamp(room, available.height() / 3,
		available.height());
	if (model.height() <= tallest)
		return model;
	const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
		fScrollArea->verticalScrollBar());
	return QRect(model.left(), model.top(), model.width() + bar, tallest);
}


QWidget*
DisplayWindow::Content() const
{
	return fContent;
}


void
DisplayWindow::Reveal(const QPoint& point)
{
	fScrollArea->ensureVisible(point.x(), point.y(), 0, 0);
}


status_t
DisplayWindow::CreateView(const CreateViewCommand& command)
{
	if (command.view == 0 || fViews.count(command.view) != 0)
		return B_BAD_VALUE;

	QWidget* parent = fContent;
	if (command.parent != 0) {
		parent = FindView(command.parent);
		if (parent == nullptr)
			return B_BAD_VALUE;
	}

	// Siblings stack in the order of their parent's children.
	QWidget* below = nullptr;
	if (command.index >= 0) {
		int32 index = 0;
		for (QObject* child : parent->children()) {
			ViewWidget* sibling = dynamic_cast<ViewWidget*>(child);
			if (sibling == nullptr)
				continue;
			if (index++ == command.index) {
				below = sibling;
				break;
			}
		}
	}

	ViewWidget* widget = new ViewWidget(fToken, command.view, command.state,
		fEmitter, parent);
	fViews[command.view] = widget;
	if (below != nullptr)
		widget->stackUnder(below);
	widget->setVisible(!command.state.hidden);
	_ReviewLater(widget, true);
	// A view that now holds another may no longer be drawn by its parent.
	if (parent != fContent)
		_ReviewAllLater(parent->parentWidget());
	return B_OK;
}


status_t
DisplayWindow::UpdateView(const UpdateViewCommand& command)
{
	return _WithView(command.view, [&](ViewWidget* widget) {
		widget->Apply(command.state, command.changed);
		_ReviewLater(widget, false);
		_ReviewControlsLater(widget);
	});
}


status_t
DisplayWindow::SetViewFrame(int32 view, const FrameSpec& frame)
{
	return _WithView(view, [&](ViewWidget* widget) {
		widget->SetFrame(frame);
		_ReviewLater(widget, false);
		_ReviewControlsLater(widget);
	});
}


status_t
DisplayWindow::RemoveView(int32 view)
{
	return _WithView(view, [&](ViewWidget* widget) {
		QWidget* parent = widget->parentWidget();
		// What Qt paints around a view its parent draws stays as it was.
		if (widget->IsDrawnByParent())
			parent->update(widget->geometry());
		else
			_ReviewAllLater(parent);
		_Forget(widget);
		delete widget;
		if (parent != fContent)
			_ReviewAllLater(parent->parentWidget());
	});
}


status_t
DisplayWindow::InvalidateView(int32 view)
{
	return _WithView(view, [](ViewWidget* widget) { widget->Invalidate(); });
}


status_t
DisplayWindow::FocusView(int32 view)
{
	return _WithView(view, [](ViewWidget* widget) { widget->FocusField(); });
}


status_t
DisplayWindow::_WithView(int32 token,
	const std::function<void(ViewWidget*)>& action)
{
	ViewWidget* widget = FindView(token);
	if (widget == nullptr)
		return B_BAD_VALUE;
	action(widget);
	return B_OK;
}


ViewWidget*
DisplayWindow::FindView(int32 token) const
{
	auto found = fViews.find(token);
	return found != fViews.end() ? found->second : nullptr;
}


static bool
Overlaps(const std::vector<QRect>& frames, const QRect& frame)
{
	return std::any_of(frames.begin(), frames.end(),
		[&frame](const QRect& each) { return each.intersects(frame); });
}


void
DisplayWindow::ReviewDrawing()
{
	std::vector<PendingReview> reviews;
	reviews.swap(fPendingReviews);
	for (PendingReview& review : reviews)
		_Review(review);
}


DisplayWindow::PendingReview&
DisplayWindow::_PendingReview(QWidget* parent)
{
	for (PendingReview& review : fPendingReviews) {
		if (review.parent == parent)
			return review;
	}
	fPendingReviews.push_back(PendingReview{parent, false, {}});
	return fPendingReviews.back();
}


void
DisplayWindow::_ReviewLater(ViewWidget* view, bool created)
{
	// A view its parent draws, or a new one that may be, is checked
	// alone against the siblings Qt paints. A change to a view Qt paints
	// may change what its siblings overlap: all of them are looked at.
	if (view->IsDrawnByParent() || (created && view->CanBeDrawnByParent()))
		_PendingReview(view->parentWidget()).views.push_back(view);
	else
		_ReviewAllLater(view->parentWidget());
}


void
DisplayWindow::_ReviewControlsLater(ViewWidget* view)
{
	// A view's own controls (a label, a field, ...) may have moved within
	// it: views inside it are checked against them again.
	if (view->HasControls() && fPaintedByQt.count(view) != 0)
		_ReviewAllLater(view);
}


void
DisplayWindow::_ReviewAllLater(QWidget* parent)
{
	if (parent != nullptr)
		_PendingReview(parent).all = true;
}


void
DisplayWindow::_Review(const PendingReview& review)
{
	if (review.parent == nullptr)
		return;
	auto paintedByQt = fPaintedByQt.find(review.parent.data());
	if (review.all || paintedByQt == fPaintedByQt.end()) {
		_ReviewChildren(review.parent);
		return;
	}
	for (const QPointer<ViewWidget>& view : review.views) {
		if (view == nullptr || view->parentWidget() != review.parent)
			continue;
		if (!view->CanBeDrawnByParent()
			|| Overlaps(paintedByQt->second, view->geometry())) {
			_ReviewChildren(review.parent);
			return;
		}
		view->SetDrawnByParent(true);
	}
}


void
DisplayWindow::_ReviewChildren(QWidget* parent)
{
	// Qt paints a parent first and its child widgets after it: a view its
	// parent draws must not overlap any sibling that Qt paints, below it
	// or above it. A view that does is painted by Qt, and so may push
	// others it overlaps to Qt as well.
	std::vector<QRect> paintedByQt;
	std::vector<ViewWidget*> drawnByParent;
	for (QObject* child : parent->children()) {
		if (!child->isWidgetType())
			continue;
		QWidget* widget = static_cast<QWidget*>(child);
		ViewWidget* view = dynamic_cast<ViewWidget*>(widget);
		if (view != nullptr && view->CanBeDrawnByParent())
			drawnByParent.push_back(view);
		else if (!widget->isHidden())
			paintedByQt.push_back(widget->geometry());
	}
	for (bool changed = true; changed;) {
		changed = false;
		for (auto view = drawnByParent.begin(); view != drawnByParent.end();) {
			if (!Overlaps(paintedByQt, (*view)->geometry())) {
				++view;
				continue;
			}
			if (!(*view)->isHidden())
				paintedByQt.push_back((*view)->geometry());
			(*view)->SetDrawnByParent(false);
			view = drawnByParent.erase(view);
			changed = true;
		}
	}
	for (ViewWidget* view : drawnByParent)
		view->SetDrawnByParent(true);
	fPaintedByQt[parent] = std::move(paintedByQt);
}


void
DisplayWindow::keyPressEvent(QKeyEvent* event)
{
	// What the focused widget let go by.
	if (!WindowKeys::Handle(this, event))
		QWidget::keyPressEvent(event);
}


void
DisplayWindow::closeEvent(QCloseEvent* event)
{
	// The close box asks; the window's looper decides whether to quit.
	event->ignore();
	fEmitter(CloseRequestedEvent{fToken});
}


void
DisplayWindow::moveEvent(QMoveEvent* event)
{
	QWidget::moveEvent(event);
	_PaintNewlyOnScreen();
	_ReportFrameIfMoved();
}


void
DisplayWindow::resizeEvent(QResizeEvent* event)
{
	QWidget::resizeEvent(event);
	fScrollArea->setGeometry(rect());
	_PaintNewlyOnScreen();
	_ReportFrameIfMoved();
}


void
DisplayWindow::showEvent(QShowEvent* event)
{
	QWidget::showEvent(event);
	// A shown window is painted whole, as far as it is on a screen.
	fOnScreenArea = _OnScreenArea();
	if (!fWatchesScreen && windowHandle() != nullptr) {
		fWatchesScreen = true;
		connect(windowHandle(), &QWindow::screenChanged, this,
			[this](QScreen* screen) {
				_WatchScreenGeometry(screen);
				_PaintNewlyOnScreen();
			});
		_WatchScreenGeometry(screen());
	}
}


void
DisplayWindow::_WatchScreenGeometry(QScreen* screen)
{
	disconnect(fScreenGeometryWatch);
	if (screen != nullptr) {
		fScreenGeometryWatch = connect(screen,
			&QScreen::virtualGeometryChanged, this,
			[this]() { _PaintNewlyOnScreen(); });
	}
}


QRect
DisplayWindow::_OnScreenArea() const
{
	QScreen* screen = this->screen();
	if (screen == nullptr)
		return rect();
	QRect desktop = screen->virtualGeometry();
	return rect() & QRect(mapFromGlobal(desktop.topLeft()), desktop.size());
}


void
DisplayWindow::_PaintNewlyOnScreen()
{
	// Whatever was beyond the screen's edges at the last paints may be out
	// of date: paint what now comes into view.
	QRect onScreen = _OnScreenArea();
	QRegion newlyOnScreen = QRegion(onScreen) - QRegion(fOnScreenArea);
	fOnScreenArea = onScreen;
	if (isVisible() && !newlyOnScreen.isEmpty())
		update(newlyOnScreen);
}


void
DisplayWindow::_ReportFrameIfMoved()
{
	// Only what the user (or the window manager) did is news to the kit;
	// the geometry the model asked for is not.
	if (!isVisible() || geometry() == fShownGeometry)
		return;
	// A move keeps the content's size; a resize by the user makes it the
	// window's.
	const bool resized = geometry().size() != fShownGeometry.size();
	fShownGeometry = geometry();
	fModelGeometry = QRect(geometry().topLeft(),
		resized ? geometry().size() : fModelGeometry.size());
	if (resized)
		fContent->resize(fModelGeometry.size());
	fEmitter(WindowFrameChangedEvent{fToken,
		MakeFrameSpec(fModelGeometry)});
}


void
DisplayWindow::_ApplyFlags(const WindowState& state)
{
	Qt::WindowFlags flags = Qt::Window;
	switch (state.type) {
		case kWindowTypeModal:
			flags = Qt::Dialog;
			break;
		case kWindowTypeFloating:
			flags = Qt::Tool;
			break;
		case kWindowTypeBordered:
			flags = Qt::Window | Qt::FramelessWindowHint;
			break;
		default:
			break;
	}
	flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint
		| Qt::WindowSystemMenuHint;
	if (!(state.flags & kWindowNotClosable))
		flags |= Qt::WindowCloseButtonHint;
	if (!(state.flags & kWindowNotMinimizable))
		flags |= Qt::WindowMinimizeButtonHint;
	if (!(state.flags & kWindowNotZoomable)
		&& !(state.flags & kWindowNotResizable))
		flags |= Qt::WindowMaximizeButtonHint;
	if (state.flags & kWindowAvoidFocus)
		flags |= Qt::WindowDoesNotAcceptFocus;
	setWindowFlags(flags);
}


void
DisplayWindow::_Forget(QWidget* widget)
{
	for (QObject* child : widget->children()) {
		if (QWidget* childWidget = qobject_cast<QWidget*>(child))
			_Forget(childWidget);
	}
	if (ViewWidget* view = dynamic_cast<ViewWidget*>(widget))
		fViews.erase(view->Token());
	fPaintedByQt.erase(widget);
}


}	// namespace BPrivate
