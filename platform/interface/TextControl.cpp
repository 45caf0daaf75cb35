/*
 * Keeps a text field's model: its text, divider, alignments and an optional message sent on edits.
 * Setters change the fields under the model lock and report them through _ViewChanged(). Input
 * arrives in _HandleInput(), which updates the text under the lock and sends messages after
 * letting it go. fChangedSinceCommit ties these together: it records an edit that has not been
 * committed yet.
 */
#include <TextControl.h>

#include <Message.h>
#include <Window.h>

#include "DisplayProtocol.h"
#include "ModelLock.h"
#include "ViewAccess.h"
#include "ViewInput.h"


using BPrivate::ModelLocker;


BTextControl::BTextControl(BRect frame, const char* name, const char* label,
	const char* initialText, BMessage* message, uint32 resizingMode,
	uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fText(initialText != NULL ? initialText : ""),
	// As on the platform: the label takes the left half until told
	// otherwise (a control without a label gives the field all of it).
	fDivider(label != NULL && label[0] != '\0' ? frame.Width() / 2 : 0),
	fLabelAlignment(B_ALIGN_LEFT),
	fTextAlignment(B_ALIGN_LEFT),
	fModificationMessage(NULL),
	fChangedSinceCommit(false)
{
	BPrivate::ViewAccess::SetKitClass(this, BPrivate::KitClass::kTextControl);
}


BTextControl::~BTextControl()
{
	delete fModificationMessage;
}


void
BTextControl::SetText(const char* text)
{
	ModelLocker locker;
	fText = text != NULL ? text : "";
	// Text set by the program counts as committed, so losing the focus afterwards does not invoke
	// the control.
	fChangedSinceCommit = false;
	_ViewChanged(BPrivate::kViewFieldText);
}


const char*
BTextControl::Text() const
{
	ModelLocker locker;
	return fText.c_str();
}


void
BTextControl::SetDivider(float position)
{
	ModelLocker locker;
	fDivider = position;
	_ViewChanged(BPrivate::kViewFieldDivider);
}


float
BTextControl::Divider() const
{
	ModelLocker locker;
	return fDivider;
}


void
BTextControl::SetAlignment(alignment forLabel, alignment forText)
{
	ModelLocker locker;
	fLabelAlignment = forLabel;
	fTextAlignment = forText;
	_ViewChanged(BPrivate::kViewFieldAlignment);
}


void
BTextControl::SetModificationMessage(BMessage* message)
{
	ModelLocker locker;
	// The control owns the message. Setting the same pointer again must not delete it, and NULL
	// turns the edit messages off.
	if (message != fModificationMessage) {
		delete fModificationMessage;
		fModificationMessage = message;
	}
}


void
BTextControl::MakeFocus(bool focus)
{
	BControl::MakeFocus(focus);
}


void
BTextControl::_FillState(BPrivate::ViewState* state) const
{
	// Runs after the BView part in ViewAccess::FillState(), so this kind replaces the plain one.
	state->kind = BPrivate::ViewKind::kTextControl;
	state->text = fText;
	state->divider = fDivider;
	state->alignment = fLabelAlignment;
}


void
BTextControl::_HandleInput(const BPrivate::ViewInput& input)
{
	using BPrivate::ViewInput;

	if (input.kind != ViewInput::kTextEdited
		&& input.kind != ViewInput::kTextCommitted
		&& input.kind != ViewInput::kFocusLost) {
		return;
	}
	if (!IsEnabled()) {
		// Whatever the display let through is not taken: show the model.
		ModelLocker locker;
		_ViewChanged(BPrivate::kViewFieldText | BPrivate::kViewFieldEnabled);
		return;
	}

	bool commit;
	BMessage* modification = NULL;
	{
		ModelLocker locker;
		// Typing "a" and leaving the field invokes once: the edit set the flag and the focus loss
		// reads it. After a commit the flag is false, so a focus loss then sends nothing.
		if (input.kind == ViewInput::kFocusLost)
			commit = fChangedSinceCommit;
		else {
			bool changed = fText != input.text;
			fText = input.text;
			// The display shows what the user typed; injected text must be
			// shown.
			if (!input.fromDisplay)
				_ViewChanged(BPrivate::kViewFieldText);
			commit = input.kind == ViewInput::kTextCommitted;
			if (!commit && changed) {
				fChangedSinceCommit = true;
				// Copied under the lock, since SetModificationMessage() may delete the original
				// once the lock is free.
				if (fModificationMessage != NULL)
					modification = new BMessage(*fModificationMessage);
			}
		}
		if (commit)
			fChangedSinceCommit = false;
	}

	if (modification != NULL) {
		Invoke(modification);
		delete modification;
	}
	if (commit)
		Invoke();
}
