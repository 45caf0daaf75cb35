/*
 * Turns a ViewInput into a BMessage and back. ToMessage() writes each field that FromMessage()
 * demands, so a field added to one must be added to the other.
 */
#include "ViewInput.h"

#include <Message.h>


namespace BPrivate {


void
ViewInput::ToMessage(BMessage* message) const
{
	// The fields are added, not replaced, while FromMessage() reads the first of each name, so the
	// message should start without them.
	message->what = kViewInputMessage;
	message->AddInt32("kind", (int32)kind);
	message->AddInt32("view", view);
	message->AddInt32("value", value);
	message->AddInt32("index", index);
	message->AddString("text", text.c_str());
	message->AddFloat("left", frame.left);
	message->AddFloat("top", frame.top);
	message->AddFloat("right", frame.right);
	message->AddFloat("bottom", frame.bottom);
	message->AddBool("fromDisplay", fromDisplay);
}


status_t
ViewInput::FromMessage(const BMessage* message, ViewInput* input)
{
	if (message == NULL || message->what != kViewInputMessage)
		return B_BAD_VALUE;

	int32 kind = 0;
	const char* text = NULL;
	// One missing field or a kind outside the range refuses the message. input is filled along the
	// way, so its contents count only when B_OK is returned.
	if (message->FindInt32("kind", &kind) != B_OK
		|| kind < kClick || kind > kWindowFrame
		|| message->FindInt32("view", &input->view) != B_OK
		|| message->FindInt32("value", &input->value) != B_OK
		|| message->FindInt32("index", &input->index) != B_OK
		|| message->FindString("text", &text) != B_OK
		|| message->FindFloat("left", &input->frame.left) != B_OK
		|| message->FindFloat("top", &input->frame.top) != B_OK
		|| message->FindFloat("right", &input->frame.right) != B_OK
		|| message->FindFloat("bottom", &input->frame.bottom) != B_OK
		|| message->FindBool("fromDisplay", &input->fromDisplay) != B_OK) {
		return B_BAD_VALUE;
	}
	input->kind = (Kind)kind;
	input->text = text;
	return B_OK;
}


}	// namespace BPrivate
