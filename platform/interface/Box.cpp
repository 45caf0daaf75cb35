#include <Box.h>

#include "DisplayProtocol.h"
#include "ModelLock.h"
#include "ViewAccess.h"


using BPrivate::ModelLocker;


BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	border_style border)
	:
	BView(frame, name, resizingMode, flags),
	fBorder(border),
	fLabel(),
	fHasLabel(false)
{
	BPrivate::ViewAccess::SetKitClass(this, BPrivate::KitClass::kBox);
}


BBox::~BBox()
{
}


void
BBox::SetBorder(border_style border)
{
	ModelLocker locker;
	fBorder = border;
	_ViewChanged(BPrivate::kViewFieldBorder);
}


border_style
BBox::Border() const
{
	ModelLocker locker;
	return fBorder;
}


void
BBox::SetLabel(const char* label)
{
	ModelLocker locker;
	fHasLabel = label != NULL;
	fLabel = label != NULL ? label : "";
	_ViewChanged(BPrivate::kViewFieldLabel);
}


const char*
BBox::Label() const
{
	ModelLocker locker;
	return fHasLabel ? fLabel.c_str() : NULL;
}



void
BBox::_FillState(BPrivate::ViewState* state) const
{
	state->kind = BPrivate::ViewKind::kBox;
	state->border = fBorder;
	state->label = fLabel;
}
