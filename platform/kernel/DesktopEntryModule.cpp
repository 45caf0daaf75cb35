// be_desktop_gio: desktop entries read and launched by GIO.
#include "DesktopEntryModule.h"

#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace BPrivate {

namespace {

GDesktopAppInfo*
InfoOf(const DesktopEntryHandle* entry)
{
	return reinterpret_cast<GDesktopAppInfo*>(
		const_cast<DesktopEntryHandle*>(entry));
}


// Whether a desktop entry's command line takes files only (%f or %F), not
// URLs: GIO then turns file URLs into paths and drops everything else.
bool
TakesFilesOnly(const char* commandLine)
{
	for (const char* c = commandLine; c[0] != '\0'; c++) {
		if (c[0] != '%')
			continue;
		if (c[1] == 'f' || c[1] == 'F')
			return true;
		if (c[1] != '\0')
			c++;
			// "%%" is a percent sign, not the start of a field code
	}
	return false;
}


DesktopEntryHandle*
Open(const char* path)
{
	return reinterpret_cast<DesktopEntryHandle*>(
		g_desktop_app_info_new_from_filename(path));
}


void
Close(DesktopEntryHandle* entry)
{
	if (entry != NULL)
		g_object_unref(InfoOf(entry));
}


bool
IsHidden(const DesktopEntryHandle* entry)
{
	return g_desktop_app_info_get_is_hidden(InfoOf(entry));
}


bool
IsDBusActivatable(const DesktopEntryHandle* entry)
{
	return g_desktop_app_info_get_boolean(InfoOf(entry), "DBusActivatable");
}


bool
HasCommandLine(const DesktopEntryHandle* entry)
{
	return g_app_info_get_commandline(G_APP_INFO(InfoOf(entry))) != NULL;
}


bool
Declares(const DesktopEntryHandle* entry, const char* type)
{
	const char* const* types
		= g_app_info_get_supported_types(G_APP_INFO(InfoOf(entry)));
	for (int i = 0; types != NULL && types[i] != NULL; i++) {
		if (strcasecmp(types[i], type) == 0)
			return true;
	}
	return false;
}


struct LaunchContext {
	DesktopEntryModule::LaunchedFunction launched;
	void* context;
};


void
ProcessStarted(GDesktopAppInfo*, GPid process, gpointer data)
{
	LaunchContext* launch = static_cast<LaunchContext*>(data);
	launch->launched(launch->context, process);
}


bool
Launch(DesktopEntryHandle* entry, const char* const* arguments,
	const char* const* environment,
	DesktopEntryModule::LaunchedFunction launched, void* context)
{
	GDesktopAppInfo* info = InfoOf(entry);
	// GIO puts each argument into the command line unchanged for a URL
	// field; for a file field it wants file URLs, so an absolute path goes
	// as one and GIO turns it back into the same path.
	const char* commandLine = g_app_info_get_commandline(G_APP_INFO(info));
	bool filesOnly = commandLine != NULL && TakesFilesOnly(commandLine);
	std::vector<std::string> uris;
	for (const char* const* argument = arguments; *argument != NULL;
			argument++) {
		char* uri = filesOnly && (*argument)[0] == '/'
			? g_filename_to_uri(*argument, NULL, NULL) : NULL;
		uris.push_back(uri != NULL ? uri : *argument);
		g_free(uri);
	}
	GList* list = NULL;
	for (std::string& uri : uris)
		list = g_list_append(list, uri.data());

	GAppLaunchContext* launchContext = g_app_launch_context_new();
	for (const char* const* variable = environment;
			variable != NULL && *variable != NULL; variable++) {
		const char* equals = strchr(*variable, '=');
		if (equals == NULL || equals == *variable)
			continue;
		std::string name(*variable, equals - *variable);
		g_app_launch_context_setenv(launchContext, name.c_str(), equals + 1);
	}

	LaunchContext launch = {launched, context};
	GError* error = NULL;
	gboolean started = g_desktop_app_info_launch_uris_as_manager(info, list,
		launchContext,
		GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
		NULL, NULL, &ProcessStarted, &launch, &error);
	g_object_unref(launchContext);
	g_list_free(list);
	if (error != NULL)
		g_error_free(error);
	return started;
}


const DesktopEntryModule kModule = {
	kDesktopEntryModuleVersion,
	&Open,
	&Close,
	&IsHidden,
	&IsDBusActivatable,
	&HasCommandLine,
	&Declares,
	&Launch,
};

} // namespace

} // namespace BPrivate


const void*
tandrel_desktop_entry_module(uint32 version)
{
	return version == BPrivate::kDesktopEntryModuleVersion
		? &BPrivate::kModule : NULL;
}
