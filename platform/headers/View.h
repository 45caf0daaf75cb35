/*
 * BView: a rectangle of a window, with a name, colours, a font and child
 * views, drawn by the display.
 *
 * The view is its model: frame, name, resizing mode, flags, colours, font,
 * visibility and children are plain data here; getters read them, setters
 * change them and, once the view is in a window, tell the display (in
 * order). Like every view, it belongs to the thread that holds its window's
 * lock; before it is added to a window, to whoever created it. Client code
 * locks the window around changes made from other threads, as on the
 * platform.
 *
 * Lifetime: created with new; once added to a parent (AddChild) the parent
 * owns it and deletes it with itself, a window's views go when the window
 * goes. RemoveChild()/RemoveSelf() hand ownership back to the caller.
 *
 * The display draws each kit view from its model (a box its border and
 * label, a button its label, ...); Draw() is the hook for views that draw
 * themselves, which this display does not call.
 */
#ifndef _VIEW_H
#define _VIEW_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Point.h>
#include <Rect.h>

#include <string>
#include <vector>


class BMessage;
class BString;
class BWindow;

namespace BPrivate {
	struct ViewState;
	struct ViewInput;
	class DeferredUpdate;
	class ViewAccess;
}


// Resizing modes. Each of the four nibbles says which edge of the parent
// one edge of the view keeps its distance to, when the parent is resized:
// bits 12-15 the view's top edge, 8-11 its left edge, 4-7 its bottom edge,
// 0-3 its right edge.
enum {
	_VIEW_TOP_ = 1,
	_VIEW_LEFT_ = 2,
	_VIEW_BOTTOM_ = 3,
	_VIEW_RIGHT_ = 4,
	_VIEW_CENTER_ = 5
};

#define _rule_(top, left, bottom, right) \
	(((top) << 12) | ((left) << 8) | ((bottom) << 4) | (right))

#define B_FOLLOW_NONE			0
#define B_FOLLOW_ALL_SIDES \
	_rule_(_VIEW_TOP_, _VIEW_LEFT_, _VIEW_BOTTOM_, _VIEW_RIGHT_)
#define B_FOLLOW_ALL			B_FOLLOW_ALL_SIDES

#define B_FOLLOW_LEFT			_rule_(0, _VIEW_LEFT_, 0, _VIEW_LEFT_)
#define B_FOLLOW_RIGHT			_rule_(0, _VIEW_RIGHT_, 0, _VIEW_RIGHT_)
#define B_FOLLOW_LEFT_RIGHT		_rule_(0, _VIEW_LEFT_, 0, _VIEW_RIGHT_)
#define B_FOLLOW_H_CENTER		_rule_(0, _VIEW_CENTER_, 0, _VIEW_CENTER_)

#define B_FOLLOW_TOP			_rule_(_VIEW_TOP_, 0, _VIEW_TOP_, 0)
#define B_FOLLOW_BOTTOM			_rule_(_VIEW_BOTTOM_, 0, _VIEW_BOTTOM_, 0)
#define B_FOLLOW_TOP_BOTTOM		_rule_(_VIEW_TOP_, 0, _VIEW_BOTTOM_, 0)
#define B_FOLLOW_V_CENTER		_rule_(_VIEW_CENTER_, 0, _VIEW_CENTER_, 0)

// View flags.
enum {
	B_FULL_UPDATE_ON_RESIZE		= 0x80000000,
	_B_RESERVED1_				= 0x40000000,
	B_WILL_DRAW					= 0x20000000,
	B_PULSE_NEEDED				= 0x10000000,
	B_NAVIGABLE_JUMP			= 0x08000000,
	B_FRAME_EVENTS				= 0x04000000,
	B_NAVIGABLE					= 0x02000000,
	B_SUBPIXEL_PRECISE			= 0x01000000,
	B_DRAW_ON_CHILDREN			= 0x00800000,
	B_INPUT_METHOD_AWARE		= 0x00400000
};


class BView : public BHandler {
public:
								BView(BRect frame, const char* name,
									uint32 resizingMode, uint32 flags);
	virtual						~BView();

	// --- Hooks -----------------------------------------------------------
	// AttachedToWindow()/AllAttached() run when the view (and, for
	// AllAttached, its children) joined a window's tree, in the thread that
	// added it, the window locked; DetachedFromWindow()/AllDetached() when
	// it leaves. FrameMoved()/FrameResized() run after the view moved or was
	// resized, for views with B_FRAME_EVENTS.
	virtual	void				AttachedToWindow();
	virtual	void				AllAttached();
	virtual	void				DetachedFromWindow();
	virtual	void				AllDetached();
	virtual	void				Draw(BRect updateRect);
	virtual	void				FrameMoved(BPoint newPosition);
	virtual	void				FrameResized(float newWidth, float newHeight);
	virtual	void				MessageReceived(BMessage* message);

	// --- The tree --------------------------------------------------------
	// Adds child as the last child (or in front of before, one of this
	// view's children). A child that already has a parent or window is
	// refused.
	virtual	void				AddChild(BView* child, BView* before = NULL);
	// False when child is not a child of this view.
	virtual	bool				RemoveChild(BView* child);
			bool				RemoveSelf();
			int32				CountChildren() const;
	// NULL when index is out of range.
			BView*				ChildAt(int32 index) const;
			BView*				NextSibling() const;
			BView*				Parent() const;
	// The window this view is in, or NULL.
			BWindow*			Window() const;
	// The first view named name in this view's tree, this view included,
	// searched depth first; NULL when there is none.
			BView*				FindView(const char* name) const;

	// --- Geometry --------------------------------------------------------
	// The frame is in the parent's coordinates; the bounds are the view's
	// own (left-top at 0, 0, as these kits do not scroll).
			BRect				Frame() const;
			BRect				Bounds() const;
			void				MoveTo(float x, float y);
			void				ResizeTo(float width, float height);
	virtual	void				GetPreferredSize(float* width, float* height);
	virtual	void				ResizeToPreferred();

			uint32				ResizingMode() const;
	virtual	void				SetResizingMode(uint32 mode);
			uint32				Flags() const;
	virtual	void				SetFlags(uint32 flags);

	// --- Looks -----------------------------------------------------------
	// High: text and lines; low: behind text; view: the fill of the view.
	// New views have black high colour and white view and low colours
	// (alpha 255), and be_plain_font. Controls, menu fields, boxes and
	// string views whose view (low) colour was not set take their parent's
	// view colour when they are added to it, as on the platform.
	virtual	void				SetHighColor(rgb_color color);
			void				SetHighColor(uchar red, uchar green,
									uchar blue, uchar alpha = 255);
	virtual	void				SetLowColor(rgb_color color);
			void				SetLowColor(uchar red, uchar green,
									uchar blue, uchar alpha = 255);
			rgb_color			LowColor() const;
	virtual	void				SetViewColor(rgb_color color);
			void				SetViewColor(uchar red, uchar green,
									uchar blue, uchar alpha = 255);
			rgb_color			ViewColor() const;

	// Takes the attributes of font that mask names (B_FONT_ALL: all).
	virtual	void				SetFont(const BFont* font,
									uint32 mask = B_FONT_ALL);
			void				GetFont(BFont* font) const;
			void				SetFontSize(float size);
			void				GetFontHeight(font_height* height) const;

	// Measured in this view's font (see BFont).
			float				StringWidth(const char* string) const;
			float				StringWidth(const char* string,
									int32 length) const;
			void				TruncateString(BString* inOut, uint32 mode,
									float width) const;

	// --- Visibility and focus ---------------------------------------------
	// Hide() and Show() nest: a view hidden twice needs two Show()s.
	virtual	void				Show();
	virtual	void				Hide();
			bool				IsHidden() const;
	virtual	void				MakeFocus(bool focus = true);

	// The text shown while the pointer rests on the view; NULL or empty:
	// none. It changes nothing of what the view itself shows.
			void				SetToolTip(const char* text);

	// Asks the display to repaint the view.
			void				Invalidate();

protected:
	// For the kit's own classes: tells the display, once the view is in a
	// shown window, that the fields named by changed (bits of the display
	// protocol) changed. Called with the kit's model lock held.
			void				_ViewChanged(uint32 changed);

private:
			friend class BWindow;
			friend class BPrivate::DeferredUpdate;
			friend class BPrivate::ViewAccess;

			// Sends the display the view's state for the fields changed.
			void				_SendUpdate(uint32 changed);
			// Fills what every view shows; ViewAccess adds what the kit's
			// classes show. Model lock held.
			void				_FillState(BPrivate::ViewState* state) const;

			void				_Attach(BWindow* window);
			void				_Detach();
			void				_CallAttached();
			void				_CallDetached();
			void				_SendCreate(int32 parentToken, int32 index);
			void				_ParentResized(float dx, float dy);
			void				_MoveResize(BRect frame);
			bool				_RemoveChild(BView* child);
			BView*				_FindView(const char* name) const;
			BPoint				_ScreenOffset() const;

			int32				fToken;
			BRect				fFrame;
			uint32				fResizingMode;
			uint32				fFlags;
			rgb_color			fHighColor;
			rgb_color			fLowColor;
			rgb_color			fViewColor;
			bool				fLowColorSet;
			bool				fViewColorSet;
			BFont				fFont;
			int32				fShowLevel;
			BView*				fParent;
			BWindow*			fWindow;
			std::vector<BView*>	fChildren;
			std::string			fToolTip;
			// Which of the kit's classes the view is (see ViewAccess.h).
			uint8				fKitClass;
};


#endif	// _VIEW_H
