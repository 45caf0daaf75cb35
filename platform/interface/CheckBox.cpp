#include <CheckBox.h>

#include "DisplayProtocol.h"
#include "ModelLock.h"
#include "ViewAccess.h"
#include "ViewInput.h"


using BPrivate::ModelLocker;


// The box and the room between it and the label, in pixels.
static const float kBoxWidth = 20;
static const float kCheckBoxHeight = 20;


BCheckBox::BCheckBox(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags)
{
	BPrivate::ViewAccess::SetKitClass(this, BPrivate::KitClass::kCheckBox);
}


BCheckBox::~BCheckBox()
{
}


void
BCheckBox::SetValue(int32 value)
{
	BControl::SetValue(value != B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
}


void
BCheckBox::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = StringWidth(Label()) + kBoxWidth;
	if (height != NULL)
		*height = kCheckBoxHeight;
}


void
BCheckBox::_FillState(BPrivate::ViewState* state) const
{
	state->kind = BPrivate::ViewKind::kCheckBox;
}


void
BCheckBox::_HandleInput(const BPrivate::ViewInput& input)
{
	int32 value;
	switch (input.kind) {
		case BPrivate::ViewInput::kClick:
			value = Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF;
			break;
		case BPrivate::ViewInput::kToggle:
			value = input.value != B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF;
			break;
		default:
			return;
	}

	if (!IsEnabled() || IsHidden()) {
		// The display may already show the flip: show the model again.
		ModelLocker locker;
		_ViewChanged(BPrivate::kViewFieldValue | BPrivate::kViewFieldEnabled);
		return;
	}
	{
		ModelLocker locker;
		SetValueNoUpdate(value);
		_ViewChanged(BPrivate::kViewFieldValue);
	}
	Invoke();
}
