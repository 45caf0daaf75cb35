// BMimeType: see MimeType.h.
#include <MimeType.h>

#include <string.h>

#include <Entry.h>

#include "DesktopApplications.h"

using BPrivate::DesktopApplications;

namespace {

// The characters a type's name may not hold besides blanks and controls.
const char kSpecialCharacters[] = "()<>@,;:\\\"[]?=/";

bool
IsValidPart(const char* start, size_t length)
{
	if (length == 0)
		return false;
	for (size_t i = 0; i < length; i++) {
		unsigned char c = start[i];
		if (c <= ' ' || c >= 0x7F || strchr(kSpecialCharacters, c) != NULL)
			return false;
	}
	return true;
}

} // namespace

BMimeType::BMimeType()
	:
	fStatus(B_NO_INIT)
{
}

BMimeType::BMimeType(const char* type)
	:
	BMimeType()
{
	SetTo(type);
}

BMimeType::~BMimeType()
{
}

status_t
BMimeType::SetTo(const char* type)
{
	Unset();
	if (!IsValid(type))
		return fStatus = B_BAD_VALUE;
	fType = type;
	return fStatus = B_OK;
}

void
BMimeType::Unset()
{
	fType.clear();
	fStatus = B_NO_INIT;
}

status_t
BMimeType::InitCheck() const
{
	return fStatus;
}

const char*
BMimeType::Type() const
{
	return fStatus == B_OK ? fType.c_str() : NULL;
}

bool
BMimeType::IsValid(const char* type)
{
	if (type == NULL)
		return false;
	size_t length = strlen(type);
	if (length >= B_MIME_TYPE_LENGTH)
		return false;
	const char* slash = strchr(type, '/');
	if (slash == NULL)
		return IsValidPart(type, length);
	return IsValidPart(type, slash - type)
		&& IsValidPart(slash + 1, length - (slash - type) - 1);
}

status_t
BMimeType::GetPreferredApp(char* signature, app_verb verb) const
{
	if (signature == NULL || verb != B_OPEN)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return B_NO_INIT;
	std::string desktopId;
	status_t status = DesktopApplications::DefaultFor(fType.c_str(),
		&desktopId);
	if (status != B_OK)
		return status;
	if (desktopId.size() >= B_MIME_TYPE_LENGTH)
		return B_NAME_TOO_LONG;
	memcpy(signature, desktopId.c_str(), desktopId.size() + 1);
	return B_OK;
}

status_t
BMimeType::GetAppHint(entry_ref* ref) const
{
	if (ref == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return B_NO_INIT;
	std::string path;
	status_t status = DesktopApplications::FindApplication(fType.c_str(), &path);
	if (status != B_OK)
		return status;
	return get_ref_for_path(path.c_str(), ref);
}
