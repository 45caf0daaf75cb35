#include "EditorTestWindow.h"

#include <Autolock.h>
#include <Box.h>
#include <Button.h>
#include <List.h>
#include <Message.h>

#include "KOVSView.h"
#include "MessageCodes.h"


EditorTestWindow::EditorTestWindow(const char* title, BList* entries)
	:
	BWindow(BRect(60, 60, 600, 250), title, B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
	fEntries(entries),
	fEditor(new KOVSView(entries))
{
	BBox* back = new BBox(Bounds(), "backview", B_FOLLOW_ALL, B_WILL_DRAW);
	AddChild(back);
	back->AddChild(fEditor);
	fEditor->ShowStruct(0);
}


void
EditorTestWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case KOV_TCA:
		case KOV_TCB:
		case KOV_TCC:
		case KOV_TCM:
		case KOV_TCT:
		case KOV_TCU:
			fEditor->ChangeStruct(message);
			break;

		case KOV_TCS:
			_Select(message);
			break;

		case KOV_SAV:
			fEditor->SaveButton()->SetEnabled(false);
			break;

		default:
			BWindow::MessageReceived(message);
	}
}


void
EditorTestWindow::_Select(BMessage* message)
{
	int32 num = 0;
	if (message->FindInt32("num", &num) != B_OK)
		num = 0;

	if (!KOVSView::IsEntryItem(message)) {
		if (num == kSelectAddNew) {
			fEditor->AddNewStruct();
			return;
		}
		if (num == kSelectDelete) {
			fEditor->DeleteThisStruct();
			return;
		}
		if (num >= kSelectFirstCommand)
			return;
	}

	BAutolock lock(this);
	if (num <= fEntries->CountItems())
		fEditor->ShowStruct(num);
}
