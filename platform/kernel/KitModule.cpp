#include <KitModule.h>

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include <string>

namespace BPrivate {

namespace {

std::string
FolderOfThisLibrary()
{
	Dl_info info;
	if (dladdr(reinterpret_cast<void*>(&FolderOfThisLibrary), &info) == 0
		|| info.dli_fname == NULL || info.dli_fname[0] != '/')
		return std::string();
	std::string path = info.dli_fname;
	return path.substr(0, path.rfind('/'));
}

} // namespace


const void*
KitModule::Table()
{
	std::call_once(fLoadOnce, [this] { _Load(); });
	return fTable;
}


status_t
KitModule::InitCheck()
{
	Table();
	return fStatus;
}


const char*
KitModule::KitFolder()
{
	static const std::string folder = FolderOfThisLibrary();
	return folder.c_str();
}


void
KitModule::_Load()
{
	// An absolute path: dlopen() then looks nowhere else.
	std::string folder = KitFolder();
	if (folder.empty()) {
		_Fail(B_MISSING_LIBRARY, fFileName, "the kits' folder is unknown");
		return;
	}
	std::string path = folder + "/" + fFileName;
	// The module is linked to be bound whole at load, so a function missing
	// from it fails here; what it pulls in binds only what gets called.
	void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
	if (library == NULL) {
		_Fail(B_MISSING_LIBRARY, path.c_str(), dlerror());
		return;
	}
	auto entry = reinterpret_cast<EntryFunction>(dlsym(library, fEntryName));
	if (entry == NULL) {
		_Fail(B_MISSING_SYMBOL, path.c_str(), "it has no entry function");
		dlclose(library);
		return;
	}
	const void* table = entry(fVersion);
	if (table == NULL) {
		_Fail(B_MISSING_SYMBOL, path.c_str(), "it is of another version");
		dlclose(library);
		return;
	}
	fTable = table;
	fStatus = B_OK;
}


void
KitModule::_Fail(status_t status, const char* path, const char* reason)
{
	fStatus = status;
	fprintf(stderr, "Cannot load %s: %s\n", path,
		reason != NULL ? reason : "unknown error");
}

} // namespace BPrivate
