#include <Button.h>

#include "DisplayProtocol.h"
#include "ModelLock.h"
#include "ViewAccess.h"
#include "ViewInput.h"


using BPrivate::ModelLocker;


// Room around a button's label, and its usual height, in pixels.
static const float kLabelPadding = 20;
static const float kButtonHeight = 24;


BButton::BButton(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fIsDefault(false)
{
	BPrivate::ViewAccess::SetKitClass(this, BPrivate::KitClass::kButton);
}


BButton::~BButton()
{
}


void
BButton::MakeDefault(bool isDefault)
{
	ModelLocker locker;
	fIsDefault = isDefault;
}


void
BButton::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = StringWidth(Label()) + kLabelPadding;
	if (height != NULL)
		*height = kButtonHeight;
}


void
BButton::_FillState(BPrivate::ViewState* state) const
{
	state->kind = BPrivate::ViewKind::kButton;
}


void
BButton::_HandleInput(const BPrivate::ViewInput& input)
{
	if (input.kind != BPrivate::ViewInput::kClick || !IsEnabled()
		|| IsHidden()) {
		return;
	}
	Invoke();
}
