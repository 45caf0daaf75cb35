#include "sysApplication.h"

#include <Alert.h>
#include <Messenger.h>
#include <String.h>

#include "KOVWindow.h"
#include "Preferences.h"
#include "StructListFile.h"
#include "TandrelResources.h"


// Follows the version's short text ("Tandrel V0.85", in the older build
// "Tandrel V0.8").
static const char* kInfoText = " \nFunctions For Attributs   :)\n\n";
static const char* kInstalledText = "\t--Settings installed--";
static const char* kMoveHintText = "It's a Tracker Add-On,  so move it to:\n"
	"\t/home/config/add-ons/Tracker\n\n";


int
AlertMess(const char* text)
{
	BString copy(text != NULL ? text : "");
	BAlert* alert = new BAlert("Outsch", copy.String(), " Outch ", NULL, NULL,
		B_WIDTH_AS_USUAL, B_INFO_ALERT);
	alert->Go();
	return 1;
}


sysApplication::sysApplication()
	:
	BApplication(kAppSignature)
{
	if (!Getsettings(Prefsfile)) {
		Setsettings(Prefsfile);
		Getsettings(Prefsfile);
	}

	BString text(kAppVersionShortInfo);
	text << kInfoText;

	// The window only loads the entry list, or installs the defaults when
	// the file is missing; it is never shown.
	KOVWindow* window = new KOVWindow();
	if (window->SettsInstalled() == kSettingsInstalled)
		text << kInstalledText;
	else
		text << kMoveHintText;
	delete window;

	AlertMess(text.String());
	be_app_messenger.SendMessage(B_QUIT_REQUESTED);
}
