// SelectionScan: what the add-on entry tells about the selected entries.
//
// Classifies each selected entry by its mode and size into the kind text of
// the status line, counts the entries of each class, and composes the
// summary line. A plain value, used by the one thread that scans.
#ifndef SELECTION_SCAN_H
#define SELECTION_SCAN_H

#include <sys/stat.h>

#include <String.h>
#include <SupportDefs.h>

class SelectionScan {
public:
								SelectionScan();

			// Counts the entry and makes its kind text, from its lstat
			// record and its leaf name. An entry that fits no class keeps
			// the kind text of the entry before it (the first shows its
			// name).
			void				AddEntry(const struct stat& info,
									const char* name);
			// Counts an entry that can no longer be read (removed since it
			// was selected): its kind text is its name with a note.
			void				AddUnreadable(const char* name);

			const BString&		KindText() const { return fKindText; }
			int32				CountEntries() const { return fSum; }

			// The line shown once all entries are scanned, from the number
			// of actions offered and of entries in the entry list.
			BString				SummaryLine(int32 offered,
									int32 entries) const;

private:
			bool				_Classify(const struct stat& info,
									const char* name);

			BString				fKindText;
			bool				fHaveKindText;
			int32				fSum;
			int32				fLink;
			int32				fFold;
			int32				fBook;
};

#endif // SELECTION_SCAN_H
