// The image launched as an application: see sysApplication.

#include "Preferences.h"
#include "sysApplication.h"


int
main()
{
	sysApplication application;
	application.Run();
	Setsettings(Prefsfile);
	return 0;
}
