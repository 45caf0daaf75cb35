#include "ExtendedAttributes.h"

#include <errno.h>
#include <string.h>
#include <linux/limits.h>
#include <sys/xattr.h>

namespace BPrivate {

namespace {

const char kUserNamespace[] = "user.";
// The value may change between asking its size and reading it; a few
// retries settle that.
const int kReadAttempts = 4;
const size_t kShortValueSize = 512;
const size_t kShortListSize = 1024;

ssize_t
GetValue(const AttributeTarget& target, const char* name, void* buffer,
	size_t size)
{
	if (target.fd >= 0)
		return fgetxattr(target.fd, name, buffer, size);
	return lgetxattr(target.path, name, buffer, size);
}

ssize_t
ListNames(const AttributeTarget& target, char* buffer, size_t size)
{
	if (target.fd >= 0)
		return flistxattr(target.fd, buffer, size);
	return llistxattr(target.path, buffer, size);
}

// The names of the kernel's list, a zero byte after each, that lie in the
// user namespace, without it.
void
SplitUserNames(const std::string& list, std::vector<std::string>* names)
{
	const size_t prefixLength = sizeof(kUserNamespace) - 1;
	size_t start = 0;
	while (start < list.size()) {
		size_t end = list.find('\0', start);
		if (end == std::string::npos)
			end = list.size();
		if (end - start > prefixLength
			&& list.compare(start, prefixLength, kUserNamespace) == 0)
			names->push_back(list.substr(start + prefixLength,
				end - start - prefixLength));
		start = end + 1;
	}
}

status_t
ReadError(int error)
{
	switch (error) {
		case ENODATA:
		case ENOTSUP:
			return B_ENTRY_NOT_FOUND;
		default:
			return B_FROM_POSIX_ERROR(error);
	}
}

// A file system that keeps no attributes has none to list.
status_t
ListError(int error)
{
	return error == ENOTSUP ? B_OK : B_FROM_POSIX_ERROR(error);
}

status_t
WriteError(int error)
{
	switch (error) {
		case ENODATA:
			return B_ENTRY_NOT_FOUND;
		case ENOTSUP:
			return B_UNSUPPORTED;
		default:
			return B_FROM_POSIX_ERROR(error);
	}
}

} // namespace

status_t
ExtendedAttributes::KernelName(const char* name, std::string* kernelName)
{
	if (name == NULL || name[0] == '\0')
		return B_BAD_VALUE;
	size_t length = strlen(name);
	if (length + sizeof(kUserNamespace) - 1 > XATTR_NAME_MAX)
		return B_NAME_TOO_LONG;
	kernelName->assign(kUserNamespace);
	kernelName->append(name, length);
	return B_OK;
}

status_t
ExtendedAttributes::Read(const AttributeTarget& target, const char* name,
	std::string* value)
{
	std::string kernelName;
	status_t status = KernelName(name, &kernelName);
	if (status != B_OK)
		return status;

	// Most values are short: one call reads them whole, and only a longer
	// one needs its size asked for first.
	char shortValue[kShortValueSize];
	ssize_t shortLength = GetValue(target, kernelName.c_str(), shortValue,
		sizeof(shortValue));
	if (shortLength >= 0) {
		value->assign(shortValue, shortLength);
		return B_OK;
	}
	if (errno != ERANGE)
		return ReadError(errno);

	for (int attempt = 0; attempt < kReadAttempts; attempt++) {
		ssize_t size = GetValue(target, kernelName.c_str(), NULL, 0);
		if (size < 0)
			return ReadError(errno);
		value->resize(size);
		ssize_t read = GetValue(target, kernelName.c_str(), value->data(),
			value->size());
		if (read >= 0) {
			value->resize(read);
			return B_OK;
		}
		if (errno != ERANGE)
			return ReadError(errno);
	}
	return B_BUSY;
}

status_t
ExtendedAttributes::Write(const AttributeTarget& target, const char* name,
	const std::string& value)
{
	std::string kernelName;
	status_t status = KernelName(name, &kernelName);
	if (status != B_OK)
		return status;

	int result = target.fd >= 0
		? fsetxattr(target.fd, kernelName.c_str(), value.data(), value.size(), 0)
		: lsetxattr(target.path, kernelName.c_str(), value.data(), value.size(),
			0);
	return result == 0 ? B_OK : WriteError(errno);
}

status_t
ExtendedAttributes::Remove(const AttributeTarget& target, const char* name)
{
	std::string kernelName;
	status_t status = KernelName(name, &kernelName);
	if (status != B_OK)
		return status;

	int result = target.fd >= 0
		? fremovexattr(target.fd, kernelName.c_str())
		: lremovexattr(target.path, kernelName.c_str());
	return result == 0 ? B_OK : WriteError(errno);
}

status_t
ExtendedAttributes::List(const AttributeTarget& target,
	std::vector<std::string>* names)
{
	names->clear();
	// Most files have few attributes or none: one call lists them, and
	// only a longer list needs its size asked for first.
	char shortList[kShortListSize];
	ssize_t shortLength = ListNames(target, shortList, sizeof(shortList));
	if (shortLength >= 0) {
		SplitUserNames(std::string(shortList, shortLength), names);
		return B_OK;
	}
	if (errno != ERANGE)
		return ListError(errno);

	// Attributes may come and go between asking the list's size and
	// reading it, as for a value.
	for (int attempt = 0; attempt < kReadAttempts; attempt++) {
		ssize_t size = ListNames(target, NULL, 0);
		if (size < 0)
			return ListError(errno);
		std::string list(size, '\0');
		ssize_t read = ListNames(target, list.data(), list.size());
		if (read >= 0) {
			list.resize(read);
			SplitUserNames(list, names);
			return B_OK;
		}
		if (errno != ERANGE)
			return ListError(errno);
	}
	return B_BUSY;
}

} // namespace BPrivate
