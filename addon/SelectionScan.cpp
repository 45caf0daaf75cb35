#include "SelectionScan.h"


SelectionScan::SelectionScan()
	:
	fHaveKindText(false),
	fSum(0),
	fLink(0),
	fFold(0),
	fBook(0)
{
}


void
SelectionScan::AddEntry(const struct stat& info, const char* name)
{
	fSum++;
	if (!_Classify(info, name) && !fHaveKindText)
		fKindText.SetTo(name);
	fHaveKindText = true;
}


void
SelectionScan::AddUnreadable(const char* name)
{
	fSum++;
	fKindText.SetToFormat("%s (can no longer be read)", name);
	fHaveKindText = true;
}


BString
SelectionScan::SummaryLine(int32 offered, int32 entries) const
{
	BString line(" ");
	if (fSum > 0)
		line << "[Sum:" << fSum << "] ";
	if (fLink > 0)
		line << "[Link:" << fLink << "]";
	if (fFold > 0)
		line << "[Fold:" << fFold << "]";
	if (fBook > 0)
		line << "[Book:" << fBook << "]";
	if (offered <= 0)
		line << " - no possible Attributs found ";
	if (entries > 0)
		line << "{" << entries << "}";
	return line;
}


// The classes exclude one another and are tested in this order. Returns
// false, leaving the kind text alone, when the entry fits none.
bool
SelectionScan::_Classify(const struct stat& info, const char* name)
{
	const uint32 mode = info.st_mode;

	if (mode == 0x10041C0) {
		fKindText.SetToFormat(" [R] %-41s", name);
	} else if (mode == 0x10041ED || (mode >= 0x416D && mode <= 0x41FF)) {
		fKindText.SetToFormat(" [F] %-41s", name);
		fFold++;
	} else if (mode == 0xA1FF) {
		fKindText.SetToFormat(" [L] %-41s", name);
		fLink++;
	} else if (mode >= 0x4201 && mode <= 0x8400 && info.st_size != 0) {
		fKindText.SetTo(name);
	} else if (mode == 0x81A4 && info.st_size == 0) {
		fKindText.SetToFormat(" [Q] %-41s", name);
		fBook++;
	} else
		return false;

	return true;
}
