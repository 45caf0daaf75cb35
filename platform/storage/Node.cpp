// BNode: see Node.h.
#include <Node.h>

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <linux/limits.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>

#include <DerivedAttributes.h>
#include <Entry.h>
#include <String.h>
#include <TypeConstants.h>

#include "DerivedAttributeCache.h"
#include "EntryRefAccess.h"
#include "ExtendedAttributes.h"
#include "PathUtilities.h"

using BPrivate::AttributeTarget;
using BPrivate::DerivedAttributeCache;
using BPrivate::ExtendedAttributes;

namespace {

type_code
TypeOfValue(const std::string& value)
{
	if (!value.empty() && value.find('\0') == value.size() - 1)
		return B_STRING_TYPE;
	return B_RAW_TYPE;
}

// Files and folders are held open; opening anything else (a pipe, a
// device) could block or act on the device, so such nodes and links
// themselves go by their path.
bool
HasDescriptor(const struct stat& st)
{
	return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

} // namespace

BNode::BNode()
	:
	fFd(-1),
	fStatus(B_NO_INIT),
	fDerived(NULL),
	fNextAttrName(0),
	fAttrNamesListed(false)
{
}

BNode::BNode(const entry_ref* ref)
	:
	BNode()
{
	SetTo(ref);
}

BNode::BNode(const BEntry* entry)
	:
	BNode()
{
	SetTo(entry);
}

BNode::BNode(const char* path)
	:
	BNode()
{
	SetTo(path);
}

BNode::BNode(const BNode& other)
	:
	BNode()
{
	*this = other;
}

BNode::~BNode()
{
	Unset();
}

status_t
BNode::SetTo(const entry_ref* ref)
{
	Unset();
	if (ref == NULL)
		return fStatus = B_BAD_VALUE;
	std::string path;
	status_t status = BPrivate::EntryRefAccess::PathOf(*ref, &path);
	if (status != B_OK)
		return fStatus = status;
	return fStatus = _Open(path.c_str(), true);
}

status_t
BNode::SetTo(const BEntry* entry)
{
	Unset();
	if (entry == NULL || entry->InitCheck() != B_OK)
		return fStatus = B_BAD_VALUE;
	entry_ref ref;
	status_t status = entry->GetRef(&ref);
	std::string path;
	if (status == B_OK)
		status = BPrivate::EntryRefAccess::PathOf(ref, &path);
	if (status != B_OK)
		return fStatus = status;
	return fStatus = _Open(path.c_str(), false);
}

status_t
BNode::SetTo(const char* path)
{
	Unset();
	if (path == NULL)
		return fStatus = B_BAD_VALUE;
	return fStatus = _Open(path, true);
}

void
BNode::Unset()
{
	// The derived attributes read through the descriptor: they go first.
	delete fDerived;
	fDerived = NULL;
	if (fFd >= 0)
		close(fFd);
	fFd = -1;
	fPath.clear();
	fStatus = B_NO_INIT;
	fAttrNames.clear();
	fNextAttrName = 0;
	fAttrNamesListed = false;
}

status_t
BNode::InitCheck() const
{
	return fStatus;
}

status_t
BNode::GetStat(struct stat* st) const
{
	if (st == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return B_NO_INIT;
	int result = fFd >= 0 ? fstat(fFd, st) : lstat(fPath.c_str(), st);
	return result == 0 ? B_OK : B_FROM_POSIX_ERROR(errno);
}

status_t
BNode::GetAttrInfo(const char* name, attr_info* info) const
{
	if (info == NULL)
		return B_BAD_VALUE;
	std::string value;
	status_t status = _ReadValue(name, &value);
	if (status != B_OK)
		return status;
	info->type = TypeOfValue(value);
	info->size = value.size();
	return B_OK;
}

ssize_t
BNode::ReadAttr(const char* name, type_code, off_t offset, void* buffer,
	size_t length) const
{
	if (offset < 0 || (buffer == NULL && length > 0))
		return B_BAD_VALUE;
	std::string value;
	status_t status = _ReadValue(name, &value);
	if (status != B_OK)
		return status;
	if (static_cast<uint64>(offset) >= value.size())
		return 0;
	size_t count = std::min(length, value.size() - static_cast<size_t>(offset));
	memcpy(buffer, value.data() + offset, count);
	return count;
}

ssize_t
BNode::WriteAttr(const char* name, type_code, off_t offset, const void* buffer,
	size_t length)
{
	if (fStatus != B_OK)
		return B_NO_INIT;
	if (offset < 0 || (buffer == NULL && length > 0))
		return B_BAD_VALUE;
	// The kernel takes no larger value; refuse before building one.
	if (static_cast<uint64>(offset) + length > XATTR_SIZE_MAX)
		return B_FROM_POSIX_ERROR(E2BIG);

	std::string value;
	if (offset > 0) {
		status_t status = _ReadStoredValue(name, &value);
		if (status != B_OK && status != B_ENTRY_NOT_FOUND)
			return status;
		if (value.size() < static_cast<size_t>(offset) + length)
			value.resize(offset + length, '\0');
	} else
		value.resize(length);
	if (length > 0)
		memcpy(value.data() + offset, buffer, length);

	status_t status = _WriteStoredValue(name, value);
	return status == B_OK ? static_cast<ssize_t>(length) : status;
}

status_t
BNode::RemoveAttr(const char* name)
{
	if (fStatus != B_OK)
		return B_NO_INIT;
	AttributeTarget target = {fFd, fPath.c_str()};
	return ExtendedAttributes::Remove(target, name);
}

status_t
BNode::ReadAttrString(const char* name, BString* result) const
{
	if (result == NULL)
		return B_BAD_VALUE;
	std::string value;
	status_t status = _ReadValue(name, &value);
	if (status != B_OK)
		return status;
	result->SetTo(value.c_str());
	return B_OK;
}

status_t
BNode::WriteAttrString(const char* name, const BString* data)
{
	if (data == NULL)
		return B_BAD_VALUE;
	size_t length = data->Length() + 1;
	ssize_t written = WriteAttr(name, B_STRING_TYPE, 0, data->String(), length);
	if (written < 0)
		return written;
	return static_cast<size_t>(written) == length ? B_OK : B_IO_ERROR;
}

status_t
BNode::RewindAttrs()
{
	fAttrNames.clear();
	fNextAttrName = 0;
	fAttrNamesListed = false;
	if (fStatus != B_OK)
		return B_NO_INIT;

	std::vector<std::string> stored;
	AttributeTarget target = {fFd, fPath.c_str()};
	status_t status = ExtendedAttributes::List(target, &stored);
	if (status != B_OK)
		return status;
	for (const std::string& name : stored) {
		// A caller's buffer holds no longer name, and a window could not
		// show one that is no text.
		if (name.size() <= B_ATTR_NAME_LENGTH && BPrivate::IsValidUtf8(name))
			fAttrNames.push_back(name);
	}
	// A derived name is listed only when the stored one does not hide it.
	// All are read in one pass rather than name by name.
	_Derived()->ReadAll();
	for (const char* name : DerivedAttributeCache::Names()) {
		if (std::find(stored.begin(), stored.end(), name) != stored.end())
			continue;
		if (_Derived()->Has(name))
			fAttrNames.push_back(name);
	}
	fAttrNamesListed = true;
	return B_OK;
}

status_t
BNode::GetNextAttrName(char* buffer)
{
	if (buffer == NULL)
		return B_BAD_VALUE;
	if (!fAttrNamesListed) {
		status_t status = RewindAttrs();
		if (status != B_OK)
			return status;
	}
	if (fNextAttrName >= fAttrNames.size())
		return B_ENTRY_NOT_FOUND;
	const std::string& name = fAttrNames[fNextAttrName++];
	memcpy(buffer, name.c_str(), name.size() + 1);
	return B_OK;
}

status_t
BNode::GetAttrOrigin(const char* name, attr_origin* origin) const
{
	if (origin == NULL)
		return B_BAD_VALUE;
	std::string value;
	status_t status = _ReadStoredValue(name, &value);
	if (status == B_OK)
		*origin = B_ATTR_STORED;
	if (status != B_ENTRY_NOT_FOUND || !BPrivate::IsDerivedAttribute(name))
		return status;
	return _Derived()->Find(name, &value, origin);
}

BNode&
BNode::operator=(const BNode& other)
{
	if (this == &other)
		return *this;
	Unset();
	fStatus = other.fStatus;
	fPath = other.fPath;
	if (other.fFd >= 0) {
		fFd = fcntl(other.fFd, F_DUPFD_CLOEXEC, 0);
		if (fFd < 0) {
			fStatus = B_FROM_POSIX_ERROR(errno);
			fPath.clear();
		}
	}
	return *this;
}

status_t
BNode::_SetToDescriptor(int fd, const char* path)
{
	Unset();
	fFd = fd;
	fPath = path;
	return fStatus = B_OK;
}

status_t
BNode::_SetInitStatus(status_t status)
{
	return fStatus = status;
}

status_t
BNode::_Open(const char* path, bool traverse)
{
	// Most nodes are files and folders named by plain absolute paths: the
	// kernel resolves their folders as it opens them, and a node with a
	// descriptor never goes by its path again.
	struct stat st;
	if (BPrivate::IsPlainAbsolutePath(path) && lstat(path, &st) == 0
		&& HasDescriptor(st))
		return _OpenDescriptor(path);

	std::string resolved;
	status_t status = BPrivate::ResolveEntryPath(path, traverse, &resolved);
	if (status != B_OK)
		return status;
	if (lstat(resolved.c_str(), &st) != 0)
		return B_FROM_POSIX_ERROR(errno);
	if (HasDescriptor(st))
		return _OpenDescriptor(resolved.c_str());
	fPath = resolved;
	return B_OK;
}

status_t
BNode::_OpenDescriptor(const char* path)
{
	int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
	if (fd < 0)
		return B_FROM_POSIX_ERROR(errno);
	fFd = fd;
	fPath = path;
	return B_OK;
}

status_t
BNode::_ReadValue(const char* name, std::string* value) const
{
	status_t status = _ReadStoredValue(name, value);
	if (status != B_ENTRY_NOT_FOUND || !BPrivate::IsDerivedAttribute(name))
		return status;
	return _Derived()->Find(name, value);
}

DerivedAttributeCache*
BNode::_Derived() const
{
	if (fDerived == NULL)
		fDerived = new DerivedAttributeCache(fFd, fPath);
	return fDerived;
}

status_t
BNode::_ReadStoredValue(const char* name, std::string* value) const
{
	if (fStatus != B_OK)
		return B_NO_INIT;
	AttributeTarget target = {fFd, fPath.c_str()};
	return ExtendedAttributes::Read(target, name, value);
}

status_t
BNode::_WriteStoredValue(const char* name, const std::string& value)
{
	AttributeTarget target = {fFd, fPath.c_str()};
	return ExtendedAttributes::Write(target, name, value);
}
