#include "AlertHelpers.h"

#include <Alert.h>
#include <String.h>


static int32
ShowNotice(const char* text)
{
	// The alert keeps a copy of its own; ours only guards against a caller
	// whose buffer changes while the alert is up.
	BString copy(text != NULL ? text : "");
	BAlert* alert = new BAlert("--", copy.String(), " OK ", NULL, NULL,
		B_WIDTH_AS_USUAL, B_INFO_ALERT);
	return alert->Go();
}


int32
AlertInf2(const char* text)
{
	return ShowNotice(text);
}


int32
AlertInfx(const char* text)
{
	return ShowNotice(text);
}
