#include <StringView.h>

#include "DisplayProtocol.h"
#include "ModelLock.h"
#include "ViewAccess.h"


using BPrivate::ModelLocker;


BStringView::BStringView(BRect frame, const char* name, const char* text,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fText(text != NULL ? text : ""),
	fAlignment(B_ALIGN_LEFT)
{
	BPrivate::ViewAccess::SetKitClass(this, BPrivate::KitClass::kStringView);
}


BStringView::~BStringView()
{
}


void
BStringView::SetText(const char* text)
{
	ModelLocker locker;
	fText = text != NULL ? text : "";
	_ViewChanged(BPrivate::kViewFieldText);
}


const char*
BStringView::Text() const
{
	ModelLocker locker;
	return fText.c_str();
}


void
BStringView::SetAlignment(alignment flag)
{
	ModelLocker locker;
	fAlignment = flag;
	_ViewChanged(BPrivate::kViewFieldAlignment);
}


alignment
BStringView::Alignment() const
{
	ModelLocker locker;
	return fAlignment;
}


void
BStringView::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	if (width != NULL)
		*width = StringWidth(Text());
	if (height != NULL) {
		*height = fontHeight.ascent + fontHeight.descent
			+ fontHeight.leading;
	}
}



void
BStringView::_FillState(BPrivate::ViewState* state) const
{
	state->kind = BPrivate::ViewKind::kStringView;
	state->text = fText;
	state->alignment = fAlignment;
}
