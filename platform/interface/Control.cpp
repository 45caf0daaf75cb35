#include <Control.h>

#include <Message.h>
#include <OS.h>
#include <Window.h>

#include "DisplayProtocol.h"
#include "ModelLock.h"
#include "ViewAccess.h"


using BPrivate::ModelLocker;


BControl::BControl(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	BInvoker(message, NULL, NULL),
	fLabel(label != NULL ? label : ""),
	fValue(B_CONTROL_OFF),
	fEnabled(true)
{
	BPrivate::ViewAccess::SetKitClass(this, BPrivate::KitClass::kControl);
}


BControl::~BControl()
{
}


void
BControl::SetLabel(const char* label)
{
	ModelLocker locker;
	fLabel = label != NULL ? label : "";
	_ViewChanged(BPrivate::kViewFieldLabel);
}


const char*
BControl::Label() const
{
	ModelLocker locker;
	return fLabel.c_str();
}


void
BControl::SetValue(int32 value)
{
	ModelLocker locker;
	if (fValue == value)
		return;
	fValue = value;
	_ViewChanged(BPrivate::kViewFieldValue);
}


int32
BControl::Value() const
{
	ModelLocker locker;
	return fValue;
}


void
BControl::SetValueNoUpdate(int32 value)
{
	ModelLocker locker;
	fValue = value;
}


void
BControl::SetEnabled(bool enabled)
{
	ModelLocker locker;
	if (fEnabled == enabled)
		return;
	fEnabled = enabled;
	_ViewChanged(BPrivate::kViewFieldEnabled);
}


bool
BControl::IsEnabled() const
{
	ModelLocker locker;
	return fEnabled;
}


status_t
BControl::Invoke(BMessage* message)
{
	if (message == NULL)
		message = Message();
	if (message == NULL)
		return B_BAD_VALUE;

	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	copy.AddInt32("be:value", Value());

	if (_HasTarget())
		return _SendTo(Messenger(), &copy);
	BWindow* window = Window();
	if (window == NULL)
		return B_BAD_PORT_ID;
	return window->PostMessage(&copy);
}



void
BControl::_FillState(BPrivate::ViewState* state) const
{
	state->label = fLabel;
	state->value = fValue;
	state->enabled = fEnabled;
}
