#include "StructListFile.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "AtomicFile.h"
#include "DefaultEntries.h"
#include "EntryLine.h"
#include "SettingsFile.h"

char Configfile[64] = "tandrel-conf";

namespace {

const char kHeader[] = "; --  \n; --  \n";
const char kTrailer[] = "; --";

// A file of junk would otherwise ask the user to dismiss one alert per
// line; past this many, the remaining bad lines are counted in one alert.
const int32 kMaxLineAlerts = 10;


void
Alert(AlertFunction alert, const std::string& text)
{
	if (alert != NULL)
		alert(text.c_str());
}


std::string
ReasonText(status_t status)
{
	if (status == B_BAD_VALUE)
		return "not a regular file";
	return strerror(B_TO_POSIX_ERROR(status));
}


void
ReportUnreadable(AlertFunction alert, const std::string& path,
	status_t status)
{
	Alert(alert, "Cannot read the link list\n" + path + ":\n"
		+ ReasonText(status));
}


void
InstallDefaults(BList* list)
{
	for (const LinkStruct& entry : KOVsList)
		list->AddItem(new LinkStruct(entry));
}


// Removes and frees the entries appended from index first on.
void
DropEntriesFrom(BList* list, int32 first)
{
	while (list->CountItems() > first)
		delete static_cast<LinkStruct*>(list->RemoveItem(list->CountItems() - 1));
}


// Reads every line of the open file; returns B_OK, or the error that
// stopped the reading.
status_t
ReadEntries(FILE* file, BList* list, AlertFunction alert)
{
	char* line = NULL;
	size_t capacity = 0;
	int32 lineNumber = 0;
	int32 alertsShown = 0;
	int32 alertsHeldBack = 0;

	errno = 0;
	ssize_t length;
	while ((length = getline(&line, &capacity, file)) >= 0) {
		lineNumber++;
		if (length > 0 && line[length - 1] == '\n')
			length--;
		if (length > 0 && line[0] == ';')
			continue;

		LinkStruct entry;
		int32 badBlock = ParseEntryLine(line, length, &entry);
		if (badBlock == 0) {
			list->AddItem(new LinkStruct(entry));
			continue;
		}
		if (alertsShown == kMaxLineAlerts) {
			alertsHeldBack++;
			continue;
		}
		alertsShown++;
		Alert(alert, " Error in Line: " + std::to_string(lineNumber)
			+ "\n Data-Block: " + std::to_string(badBlock));
	}
	free(line);

	if (ferror(file))
		return B_FROM_POSIX_ERROR(errno != 0 ? errno : EIO);
	if (alertsHeldBack > 0) {
		Alert(alert, " Error in " + std::to_string(alertsHeldBack)
			+ " more lines");
	}
	return B_OK;
}

} // namespace


int32
LoadStructListFile(BList* list, AlertFunction alert)
{
	std::string path;
	if (list == NULL || FindSettingsFile(Configfile, false, &path) != B_OK)
		return kSettingsNotRead;

	int fd = OpenSettingsForReading(path.c_str());
	if (fd == B_ENTRY_NOT_FOUND) {
		InstallDefaults(list);
		SaveStructListFile(list, alert);
		return kSettingsInstalled;
	}
	if (fd < 0) {
		// Never replaced by the defaults: the user's entries may be in it.
		ReportUnreadable(alert, path, fd);
		return kSettingsNotRead;
	}

	FILE* file = fdopen(fd, "r");
	if (file == NULL) {
		status_t status = B_FROM_POSIX_ERROR(errno);
		close(fd);
		ReportUnreadable(alert, path, status);
		return kSettingsNotRead;
	}

	int32 firstNew = list->CountItems();
	status_t status = ReadEntries(file, list, alert);
	fclose(file);
	if (status != B_OK) {
		DropEntriesFrom(list, firstNew);
		ReportUnreadable(alert, path, status);
		return kSettingsNotRead;
	}
	return kSettingsRead;
}


void
SaveStructListFile(const BList* list, AlertFunction alert)
{
	if (list == NULL)
		return;
	std::string path;
	if (FindSettingsFile(Configfile, false, &path) != B_OK) {
		Alert(alert, "error B_USER_SETTINGS_DIRECTORY ");
		return;
	}

	std::string contents = kHeader;
	for (int32 i = 0; i < list->CountItems(); i++) {
		const LinkStruct* entry
			= static_cast<const LinkStruct*>(list->ItemAt(i));
		if (entry != NULL && entry->inactive != 2)
			contents += FormatEntryLine(*entry);
	}
	contents += kTrailer;

	if (ReplaceFileAtomically(path.c_str(), contents.data(), contents.size())
			!= B_OK)
		Alert(alert, " err:\n" + path);
}
