// The Tracker's entry point: scans the selection into the action window and
// keeps the Tracker's calling thread until the window has closed.

#include <sys/stat.h>

#include <Entry.h>
#include <List.h>
#include <Message.h>
#include <OS.h>
#include <Path.h>
#include <String.h>
#include <StringView.h>

#include "AlertHelpers.h"
#include "KOVWindow.h"
#include "SelectionScan.h"
#include "StructListFile.h"
#include "WindowLifeline.h"


static const bigtime_t kPauseAfterEntry = 50000;
static const bigtime_t kPauseAtEnd = 30000;


// The window may quit, and so delete itself, whenever this thread does not
// hold it locked: every access to it goes through its lifeline.
static void
ScanEntry(KOVWindow* window, WindowLifeline& lifeline, const entry_ref& ref,
	SelectionScan& scan)
{
	BEntry entry(&ref, false);
	BPath path;
	struct stat info;
	char name[B_FILE_NAME_LENGTH];
	const bool readable = entry.InitCheck() == B_OK
		&& entry.GetPath(&path) == B_OK && entry.GetName(name) == B_OK
		&& entry.GetStat(&info) == B_OK;
	if (readable)
		scan.AddEntry(info, name);
	else
		scan.AddUnreadable(ref.name != NULL ? ref.name : "");

	WindowLifeline::Locker locker(lifeline);
	if (!locker.IsLocked())
		return;
	window->InfoView->SetText(scan.KindText().String());
	if (readable) {
		// AddPossibles takes a writable string: it gets a copy.
		BString pathText(path.Path());
		window->AddPossibles(pathText.LockBuffer(pathText.Length()));
		pathText.UnlockBuffer();
	}
}


static void
ShowSummary(KOVWindow* window, const SelectionScan& scan)
{
	if (scan.CountEntries() == 0) {
		window->InfoView->SetText("...No files selected...");
		return;
	}
	BString line = scan.SummaryLine(window->GetPossCounter(),
		window->StructList->CountItems());
	window->InfoView->SetText(line.String());
}


extern "C" void
process_refs(entry_ref /*directory*/, BMessage* message, void* /*reserved*/)
{
	KOVWindow* window = new KOVWindow();
	if (window->SettsInstalled() == kSettingsInstalled) {
		AlertInf2("Settingsfile installed\n Try again..");
		delete window;
		return;
	}

	std::shared_ptr<WindowLifeline> lifeline = window->Lifeline();
	window->Show();
	const thread_id windowThread = window->Thread();

	SelectionScan scan;
	entry_ref ref;
	for (int32 i = 0; message != NULL
			&& message->FindRef("refs", i, &ref) == B_OK; i++) {
		ScanEntry(window, *lifeline, ref, scan);
		snooze(kPauseAfterEntry);
	}

	{
		WindowLifeline::Locker locker(*lifeline);
		if (locker.IsLocked()) {
			ShowSummary(window, scan);
			// Still under the lifeline's lock, so that a window that quits
			// meanwhile is never touched; the lock is recursive.
			window->AfterAction();
		}
	}

	status_t exitValue;
	wait_for_thread(windowThread, &exitValue);
	snooze(kPauseAtEnd);
}
