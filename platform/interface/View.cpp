/*
 * Keeps the tree of views with their geometry, colours, font and visibility, and mirrors changes
 * to the display as commands once the window is realized. Setters change fields under the model
 * lock and let _ViewChanged() or _MoveResize() send the result. The underscored helpers expect the
 * lock held, except _CallAttached() and _CallDetached(), which take it themselves. Hooks are
 * called after the lock is let go. Adding a child attaches and creates it first and then calls the
 * hooks, while removing calls the hooks first and then takes the view out.
 */
#include <View.h>

#include <String.h>
#include <Window.h>

#include <algorithm>

#include <string.h>

#include "DeferredUpdate.h"
#include "DisplayLink.h"
#include "ModelLock.h"
#include "ViewAccess.h"
#include "ViewInput.h"


using BPrivate::DisplayLink;
using BPrivate::ModelLocker;


// How far one edge of a view moves when its parent grows by delta, for the
// nibble of the resizing mode that rules that edge.
static float
EdgeShift(uint32 rule, uint32 farEdge, float delta)
{
	// With delta 20, an edge tied to the parent's far edge moves 20, one tied to the centre moves
	// 10, and one tied to the near edge stays.
	if (rule == farEdge)
		return delta;
	if (rule == _VIEW_CENTER_)
		return delta / 2;
	return 0.0f;
}


// Whether any edge of a view with this resizing mode moves when its parent
// is resized, that is, whether any nibble names the far edge or the centre.
static bool
FollowsParentSize(uint32 mode)
{
	// The nibbles run top, left, bottom, right from high to low. _ParentResized() takes them apart
	// in the same order, so both must change together.
	const uint32 top = (mode >> 12) & 0xf;
	const uint32 left = (mode >> 8) & 0xf;
	const uint32 bottom = (mode >> 4) & 0xf;
	const uint32 right = mode & 0xf;
	return top == _VIEW_BOTTOM_ || top == _VIEW_CENTER_
		|| bottom == _VIEW_BOTTOM_ || bottom == _VIEW_CENTER_
		|| left == _VIEW_RIGHT_ || left == _VIEW_CENTER_
		|| right == _VIEW_RIGHT_ || right == _VIEW_CENTER_;
}


BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	:
	BHandler(name),
	fToken(BPrivate::ModelLock::NewToken()),
	fFrame(frame),
	fResizingMode(resizingMode),
	fFlags(flags),
	fHighColor(make_color(0, 0, 0, 255)),
	fLowColor(make_color(255, 255, 255, 255)),
	fViewColor(make_color(255, 255, 255, 255)),
	fLowColorSet(false),
	fViewColorSet(false),
	fFont(*be_plain_font),
	fShowLevel(0),
	fParent(NULL),
	fWindow(NULL),
	fKitClass(0)
{
}


BView::~BView()
{
	std::vector<BView*> children;
	{
		ModelLocker locker;
		// A view deleted while still in a tree leaves it first, so that
		// neither its parent nor the display keeps a dangling entry.
		if (fParent != NULL)
			fParent->_RemoveChild(this);
		else if (fWindow != NULL) {
			std::vector<BView*>& top = fWindow->fChildren;
			top.erase(std::remove(top.begin(), top.end(), this), top.end());
			if (fWindow->fRealized) {
				DisplayLink::Send(BPrivate::RemoveViewCommand{
					fWindow->fToken, fToken});
			}
			_Detach();
		}
		// This must follow the detach above, which walks fChildren to clear fWindow in the whole
		// subtree. With fParent and fWindow both NULL, each child's destructor leaves the lists
		// alone.
		children.swap(fChildren);
		for (BView* child : children)
			child->fParent = NULL;
	}
	for (BView* child : children)
		delete child;
}


// #pragma mark - Hooks


void
BView::AttachedToWindow()
{
}


void
BView::AllAttached()
{
}


void
BView::DetachedFromWindow()
{
}


void
BView::AllDetached()
{
}


void
BView::Draw(BRect /*updateRect*/)
{
}


void
BView::FrameMoved(BPoint /*newPosition*/)
{
}


void
BView::FrameResized(float /*newWidth*/, float /*newHeight*/)
{
}


void
BView::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}


// #pragma mark - The tree


void
BView::AddChild(BView* child, BView* before)
{
	if (child == NULL || child == this)
		return;

	BWindow* window = NULL;
	{
		ModelLocker locker;
		if (child->fParent != NULL || child->fWindow != NULL)
			return;
		// Adding an ancestor below its own descendant would close a loop, and walks up fParent or
		// down fChildren would not end.
		for (BView* ancestor = fParent; ancestor != NULL;
				ancestor = ancestor->fParent) {
			if (ancestor == child)
				return;
		}

		// With children A and B, before = B gives index 1 and the order A, child, B. A before that
		// is NULL or not a child here gives the end of the list.
		auto position = std::find(fChildren.begin(), fChildren.end(), before);
		int32 index = (int32)(position - fChildren.begin());
		fChildren.insert(position, child);
		child->fParent = this;
		window = fWindow;
		if (window != NULL) {
			// Attaching comes before creating: _SendCreate() reads fWindow, and the state it sends
			// should hold the colours adopted in _Attach().
			child->_Attach(window);
			if (window->fRealized)
				child->_SendCreate(fToken, index);
		}
	}
	if (window != NULL)
		child->_CallAttached();
}


bool
BView::RemoveChild(BView* child)
{
	bool attached;
	{
		ModelLocker locker;
		if (child == NULL || child->fParent != this)
			return false;
		attached = fWindow != NULL;
	}
	// The hooks run while the view is still attached, so Window() works in them. The lock is free
	// meanwhile and a hook may have removed the child itself, hence the second look at fParent
	// below.
	if (attached)
		child->_CallDetached();

	ModelLocker locker;
	if (child->fParent != this)
		return false;
	return _RemoveChild(child);
}


bool
BView::RemoveSelf()
{
	BView* parent;
	BWindow* window;
	{
		ModelLocker locker;
		parent = fParent;
		window = fWindow;
	}
	// A view directly in a window has fWindow but no fParent, so the window must remove it. A view
	// in no tree gives false.
	if (parent != NULL)
		return parent->RemoveChild(this);
	if (window != NULL)
		return window->RemoveChild(this);
	return false;
}


int32
BView::CountChildren() const
{
	ModelLocker locker;
	return (int32)fChildren.size();
}


BView*
BView::ChildAt(int32 index) const
{
	ModelLocker locker;
	if (index < 0 || index >= (int32)fChildren.size())
		return NULL;
	return fChildren[index];
}


BView*
BView::NextSibling() const
{
	ModelLocker locker;
	if (fParent == NULL)
		return NULL;
	const std::vector<BView*>& siblings = fParent->fChildren;
	auto position = std::find(siblings.begin(), siblings.end(), this);
	if (position == siblings.end() || position + 1 == siblings.end())
		return NULL;
	return *(position + 1);
}


BView*
BView::Parent() const
{
	ModelLocker locker;
	return fParent;
}


BWindow*
BView::Window() const
{
	ModelLocker locker;
	return fWindow;
}


BView*
BView::FindView(const char* name) const
{
	if (name == NULL)
		return NULL;
	ModelLocker locker;
	return _FindView(name);
}


// #pragma mark - Geometry


BRect
BView::Frame() const
{
	ModelLocker locker;
	return fFrame;
}


BRect
BView::Bounds() const
{
	ModelLocker locker;
	return BRect(0, 0, fFrame.Width(), fFrame.Height());
}


void
BView::MoveTo(float x, float y)
{
	bool notify;
	{
		ModelLocker locker;
		if (fFrame.left == x && fFrame.top == y)
			return;
		BRect frame = fFrame;
		frame.OffsetTo(x, y);
		_MoveResize(frame);
		notify = (fFlags & B_FRAME_EVENTS) != 0;
	}
	if (notify)
		FrameMoved(BPoint(x, y));
}


void
BView::ResizeTo(float width, float height)
{
	bool notify;
	{
		ModelLocker locker;
		if (fFrame.Width() == width && fFrame.Height() == height)
			return;
		BRect frame = fFrame;
		frame.right = frame.left + width;
		frame.bottom = frame.top + height;
		_MoveResize(frame);
		notify = (fFlags & B_FRAME_EVENTS) != 0;
	}
	if (notify)
		FrameResized(width, height);
}


void
BView::GetPreferredSize(float* width, float* height)
{
	// The base answer is the current size, so ResizeToPreferred() changes nothing unless a
	// subclass overrides this.
	BRect frame = Frame();
	if (width != NULL)
		*width = frame.Width();
	if (height != NULL)
		*height = frame.Height();
}


void
BView::ResizeToPreferred()
{
	float width;
	float height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}


uint32
BView::ResizingMode() const
{
	ModelLocker locker;
	return fResizingMode;
}


void
BView::SetResizingMode(uint32 mode)
{
	ModelLocker locker;
	fResizingMode = mode;
	_ViewChanged(BPrivate::kViewFieldResizingMode);
}


uint32
BView::Flags() const
{
	ModelLocker locker;
	return fFlags;
}


void
BView::SetFlags(uint32 flags)
{
	ModelLocker locker;
	fFlags = flags;
	_ViewChanged(BPrivate::kViewFieldFlags);
}


// #pragma mark - Looks


void
BView::SetHighColor(rgb_color color)
{
	ModelLocker locker;
	fHighColor = color;
	_ViewChanged(BPrivate::kViewFieldHighColor);
}


void
BView::SetHighColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetHighColor(make_color(red, green, blue, alpha));
}


void
BView::SetLowColor(rgb_color color)
{
	ModelLocker locker;
	fLowColor = color;
	// Keeps _Attach() from replacing this colour with the parent's; fViewColorSet does the same
	// for the view colour.
	fLowColorSet = true;
	_ViewChanged(BPrivate::kViewFieldLowColor);
}


void
BView::SetLowColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetLowColor(make_color(red, green, blue, alpha));
}


rgb_color
BView::LowColor() const
{
	ModelLocker locker;
	return fLowColor;
}


void
BView::SetViewColor(rgb_color color)
{
	ModelLocker locker;
	fViewColor = color;
	fViewColorSet = true;
	_ViewChanged(BPrivate::kViewFieldViewColor);
}


void
BView::SetViewColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetViewColor(make_color(red, green, blue, alpha));
}


rgb_color
BView::ViewColor() const
{
	ModelLocker locker;
	return fViewColor;
}


void
BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == NULL)
		return;

	ModelLocker locker;
	// Family and style settle the face as well, so B_FONT_FACE counts only without them.
	if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
		font_family family;
		font_style style;
		font->GetFamilyAndStyle(&family, &style);
		fFont.SetFamilyAndStyle(family, style);
	} else if ((mask & B_FONT_FACE) != 0)
		fFont.SetFace(font->Face());
	if ((mask & B_FONT_SIZE) != 0)
		fFont.SetSize(font->Size());
	_ViewChanged(BPrivate::kViewFieldFont);
}


void
BView::GetFont(BFont* font) const
{
	if (font == NULL)
		return;
	ModelLocker locker;
	*font = fFont;
}


void
BView::SetFontSize(float size)
{
	ModelLocker locker;
	fFont.SetSize(size);
	_ViewChanged(BPrivate::kViewFieldFont);
}


void
BView::GetFontHeight(font_height* height) const
{
	// Measuring works on a copy, so the model lock is held only while the font is copied.
	// StringWidth() and TruncateString() do the same.
	BFont font;
	GetFont(&font);
	font.GetHeight(height);
}


float
BView::StringWidth(const char* string) const
{
	BFont font;
	GetFont(&font);
	return font.StringWidth(string);
}


float
BView::StringWidth(const char* string, int32 length) const
{
	BFont font;
	GetFont(&font);
	return font.StringWidth(string, length);
}


void
BView::TruncateString(BString* inOut, uint32 mode, float width) const
{
	BFont font;
	GetFont(&font);
	font.TruncateString(inOut, mode, width);
}


// #pragma mark - Visibility and focus


void
BView::Show()
{
	ModelLocker locker;
	if (fShowLevel == 0)
		return;
	if (--fShowLevel == 0)
		_ViewChanged(BPrivate::kViewFieldHidden);
}


void
BView::Hide()
{
	ModelLocker locker;
	// Calls nest: after two Hide() and one Show() the level is 1 and the view stays hidden. The
	// display hears only of the steps between 0 and 1.
	if (++fShowLevel == 1)
		_ViewChanged(BPrivate::kViewFieldHidden);
}


bool
BView::IsHidden() const
{
	ModelLocker locker;
	for (const BView* view = this; view != NULL; view = view->fParent) {
		if (view->fShowLevel > 0)
			return true;
	}
	return fWindow != NULL && fWindow->fShowLevel > 0;
}


void
BView::MakeFocus(bool focus)
{
	ModelLocker locker;
	if (fWindow == NULL)
		return;
	// Taking the focus replaces whatever view had it. Giving it up clears the window's pointer
	// only if it is this view, so a late call cannot take the focus from another.
	if (focus) {
		fWindow->fFocus = this;
		if (fWindow->fRealized) {
			DisplayLink::Send(BPrivate::FocusViewCommand{fWindow->fToken,
				fToken});
		}
	} else if (fWindow->fFocus == this)
		fWindow->fFocus = NULL;
}


void
BView::SetToolTip(const char* text)
{
	ModelLocker locker;
	const std::string toolTip = text != NULL ? text : "";
	if (toolTip == fToolTip)
		return;
	fToolTip = toolTip;
	_ViewChanged(BPrivate::kViewFieldToolTip);
}


void
BView::Invalidate()
{
	ModelLocker locker;
	if (fWindow != NULL && fWindow->fRealized) {
		DisplayLink::Send(BPrivate::InvalidateViewCommand{fWindow->fToken,
			fToken});
	}
}


// #pragma mark - Kit side


void
BView::_ViewChanged(uint32 changed)
{
	// Without a realized window there is nothing to update: _SendCreate() carries the whole state,
	// earlier changes included.
	if (fWindow == NULL || !fWindow->fRealized)
		return;
	// A menu's items change one by one: while the caller holds the window's
	// lock, the changes go to the display together (see DeferredUpdate).
	if ((changed & BPrivate::kViewFieldItems) != 0
		&& fWindow->LockingThread() == find_thread(NULL)) {
		BPrivate::DeferredUpdate::Hold(this, changed);
		return;
	}
	_SendUpdate(changed | BPrivate::DeferredUpdate::Release(this));
}


void
BView::_SendUpdate(uint32 changed)
{
	if (fWindow == NULL || !fWindow->fRealized)
		return;
	BPrivate::UpdateViewCommand command;
	command.window = fWindow->fToken;
	command.view = fToken;
	command.changed = changed;
	BPrivate::ViewAccess::FillState(this, &command.state);
	DisplayLink::Send(std::move(command));
}


void
BView::_FillState(BPrivate::ViewState* state) const
{
	// Values for a plain view. ViewAccess::FillState() runs the kit class's part afterwards, which
	// may replace them, as BTextControl does with kind.
	state->kind = BPrivate::ViewKind::kPlain;
	state->className = BPrivate::ViewAccess::ClassName(*this);
	state->name = Name() != NULL ? Name() : "";
	state->frame = DisplayLink::Frame(fFrame);
	state->resizingMode = fResizingMode;
	state->flags = fFlags;
	state->high = DisplayLink::Color(fHighColor);
	state->low = DisplayLink::Color(fLowColor);
	state->view = DisplayLink::Color(fViewColor);
	state->font = DisplayLink::Font(fFont);
	state->hidden = fShowLevel > 0;
	state->enabled = true;
	state->toolTip = fToolTip;
}


void
BView::_Attach(BWindow* window)
{
	fWindow = window;
	if (BPrivate::ViewAccess::AdoptsParentColors(this)) {
		rgb_color color = fParent != NULL ? fParent->fViewColor
			: ui_color(B_PANEL_BACKGROUND_COLOR);
		// fViewColorSet stays false for an adopted colour, so the view adopts again when added to
		// another parent. Parents attach before their children, so a colour passes down through
		// nested kit views.
		if (!fViewColorSet)
			fViewColor = color;
		if (!fLowColorSet)
			fLowColor = color;
	}
	for (BView* child : fChildren)
		child->_Attach(window);
}


void
BView::_Detach()
{
	BPrivate::DeferredUpdate::FlushView(this);
	if (fWindow != NULL && fWindow->fFocus == this)
		fWindow->fFocus = NULL;
	fWindow = NULL;
	for (BView* child : fChildren)
		child->_Detach();
}


void
BView::_CallAttached()
{
	// Children added by the hook get their own calls from AddChild().
	std::vector<BView*> children;
	{
		ModelLocker locker;
		children = fChildren;
	}
	// Messages can be targeted at the view from now on.
	if (BWindow* window = Window())
		window->AddHandler(this);
	// A parent hears AttachedToWindow() before its children, and AllAttached() only after the
	// children it had at the start have had their calls.
	AttachedToWindow();
	for (BView* child : children)
		child->_CallAttached();
	AllAttached();
}


void
BView::_CallDetached()
{
	std::vector<BView*> children;
	{
		ModelLocker locker;
		children = fChildren;
	}
	DetachedFromWindow();
	for (BView* child : children)
		child->_CallDetached();
	AllDetached();
	// The handler goes last, so that Looper() still finds the window in the detach hooks.
	if (BLooper* looper = Looper())
		looper->RemoveHandler(this);
}


void
BView::_SendCreate(int32 parentToken, int32 index)
{
	BPrivate::CreateViewCommand command;
	command.window = fWindow->fToken;
	command.view = fToken;
	command.parent = parentToken;
	command.index = index;
	BPrivate::ViewAccess::FillState(this, &command.state);
	DisplayLink::Send(std::move(command));
	// The parent's command must go first, since each child's names the parent's token. Children go
	// in list order and carry -1 instead of a position.
	for (BView* child : fChildren)
		child->_SendCreate(fToken, -1);
}


void
BView::_ParentResized(float dx, float dy)
{
	uint32 mode = fResizingMode;
	// Most views stay pinned to their parent's left top corner: a window
	// that grows row by row with its buttons should not work out four edge
	// shifts for each of them at every row.
	if (!FollowsParentSize(mode))
		return;
	BRect frame = fFrame;
	// For a view from left 10 to right 50 and dx 20: only the right edge tied to _VIEW_RIGHT_
	// gives 10 to 70, both edges tied to it give 30 to 70, and both tied to the centre give 20 to
	// 60.
	frame.top += EdgeShift((mode >> 12) & 0xf, _VIEW_BOTTOM_, dy);
	frame.left += EdgeShift((mode >> 8) & 0xf, _VIEW_RIGHT_, dx);
	frame.bottom += EdgeShift((mode >> 4) & 0xf, _VIEW_BOTTOM_, dy);
	frame.right += EdgeShift(mode & 0xf, _VIEW_RIGHT_, dx);
	if (frame != fFrame)
		_MoveResize(frame);
}


void
BView::_MoveResize(BRect frame)
{
	float dx = frame.Width() - fFrame.Width();
	float dy = frame.Height() - fFrame.Height();
	fFrame = frame;
	if (fWindow != NULL && fWindow->fRealized) {
		DisplayLink::Send(BPrivate::SetViewFrameCommand{fWindow->fToken,
			fToken, DisplayLink::Frame(frame)});
	}
	// Children's frames are relative to this view, so a mere move leaves them alone. A resize goes
	// down the tree and stops at views whose size stays the same.
	if (dx != 0 || dy != 0) {
		for (BView* child : fChildren)
			child->_ParentResized(dx, dy);
	}
}


bool
BView::_RemoveChild(BView* child)
{
	auto position = std::find(fChildren.begin(), fChildren.end(), child);
	if (position == fChildren.end())
		return false;
	fChildren.erase(position);
	child->fParent = NULL;
	if (child->fWindow != NULL) {
		// Sent before _Detach() clears fWindow, whose token it needs. One command covers the
		// subtree; the children are detached without remove commands of their own.
		if (child->fWindow->fRealized) {
			DisplayLink::Send(BPrivate::RemoveViewCommand{
				child->fWindow->fToken, child->fToken});
		}
		child->_Detach();
	}
	return true;
}


BView*
BView::_FindView(const char* name) const
{
	// The view itself is tried before its children, depth first, so the first match in tree order
	// wins among equal names. A view without a name does not match.
	if (Name() != NULL && strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fChildren) {
		if (BView* found = child->_FindView(name))
			return found;
	}
	return NULL;
}


BPoint
BView::_ScreenOffset() const
{
	// Each frame is relative to its parent, so the corners add up: a window at (100, 50), a parent
	// at (10, 10) and this view at (5, 5) give (115, 65).
	BPoint offset;
	for (const BView* view = this; view != NULL; view = view->fParent)
		offset += view->fFrame.LeftTop();
	if (fWindow != NULL)
		offset += fWindow->fFrame.LeftTop();
	return offset;
}
