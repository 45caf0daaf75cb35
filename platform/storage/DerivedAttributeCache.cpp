#include "DerivedAttributeCache.h"

#include <DerivedAttributes.h>

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "DescriptorStream.h"
#include "ExtendedAttributes.h"
#include "LinkFile.h"
#include "MediaTags.h"
#include "PathUtilities.h"

namespace BPrivate {

namespace {

std::atomic<uint64> sParseCount(0);

const char kUrlName[] = "META:url";
const char kTitleName[] = "META:title";
// Browsers, wget and curl record where a download came from here.
const char kOriginUrlName[] = "xdg.origin.url";

const char* const kDerivedNames[] = {
	"Audio:Artist", "Audio:Title", "Audio:Album", "Audio:Genre", "Audio:Year",
	"Audio:Track", "Audio:Comment", kUrlName, kTitleName,
};

// A link file opens with a blank line, a comment, a group or a byte order
// mark; a file that opens with anything else cannot be one, whatever
// follows (see LinkFile::LooksLikeLink()).
bool
MayBeLinkFile(const std::string& head)
{
	if (head.empty())
		return false;
	return head[0] != '\0' && strchr(" \t\r\n#;[\xEF", head[0]) != NULL;
}

std::string
LeafOf(const std::string& path)
{
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool
IsDerivedAttribute(const char* name)
{
	if (name == NULL)
		return false;
	for (const char* derived : kDerivedNames) {
		if (strcmp(name, derived) == 0)
			return true;
	}
	return false;
}

uint64
DerivedAttributeParseCount()
{
	return sParseCount.load();
}

DerivedAttributeCache::DerivedAttributeCache(int fd, const std::string& path)
	:
	fFd(fd),
	fOwnFd(-1),
	fPath(path),
	fParsed(false)
{
}

DerivedAttributeCache::~DerivedAttributeCache()
{
	// The tags read through the cache's own descriptor, if it has one.
	fTags.reset();
	if (fOwnFd >= 0)
		close(fOwnFd);
}

status_t
DerivedAttributeCache::Find(const char* name, std::string* value)
{
	if (!IsDerivedAttribute(name))
		return B_ENTRY_NOT_FOUND;
	if (!fParsed)
		_Parse();
	auto found = fValues.find(name);
	if (found == fValues.end())
		found = fValues.emplace(name, _Derive(name)).first;
	if (!found->second.has_value())
		return B_ENTRY_NOT_FOUND;
	*value = *found->second;
	value->push_back('\0');
	return B_OK;
}

void
DerivedAttributeCache::_Parse()
{
	fParsed = true;
	sParseCount++;

	struct stat st;
	int result = fFd >= 0 ? fstat(fFd, &st) : lstat(fPath.c_str(), &st);
	if (result != 0 || !S_ISREG(st.st_mode))
		return;

	// The signature of a media file lies in its first bytes; the block
	// read for it serves the tag reader too.
	int fd = fFd;
	std::string head;
	if (fd >= 0)
		head = ReadHead(fd, DescriptorStream::kBlockSize);
	if (head.empty() && st.st_size > 0) {
		// The node's descriptor is not open for reading.
		fd = _OpenForReading(st);
		if (fd < 0)
			return;
		head = ReadHead(fd, DescriptorStream::kBlockSize);
	}
	if (fd >= 0)
		_ParseContents(fd, st, head);
}

void
DerivedAttributeCache::_ParseContents(int fd, const struct stat& st,
	const std::string& head)
{
	// Only a file that may be a link file is read as far as a link file
	// can reach.
	std::string linkHead;
	if (MayBeLinkFile(head) && head.size() < LinkFile::kMaxBytes
			&& st.st_size > off_t(head.size()))
		linkHead = ReadHead(fd, LinkFile::kMaxBytes);
	const std::string& contents = linkHead.empty() ? head : linkHead;
	std::string url;
	std::string title;
	if (LinkFile::Read(contents, &url, &title)) {
		fValues[kTitleName] = title.empty() ? std::nullopt
			: std::optional<std::string>(title);
		// A bookmark without an address may still have an origin.
		if (!url.empty())
			fValues[kUrlName] = url;
		return;
	}
	if (MediaTags::LooksLikeMedia(LeafOf(fPath), head, st.st_size))
		fTags = std::make_unique<MediaTags>(fd, st.st_size, head);
}

std::optional<std::string>
DerivedAttributeCache::_Derive(const char* name) const
{
	std::string value;
	if (MediaTags::IsTagName(name)) {
		if (fTags != NULL && fTags->Find(name, &value))
			return value;
		return std::nullopt;
	}
	if (strcmp(name, kUrlName) == 0)
		return _ReadOrigin();
	return std::nullopt;
}

std::optional<std::string>
DerivedAttributeCache::_ReadOrigin() const
{
	std::string origin;
	AttributeTarget target = {fFd, fPath.c_str()};
	if (ExtendedAttributes::Read(target, kOriginUrlName, &origin) != B_OK)
		return std::nullopt;
	origin.resize(strnlen(origin.c_str(), origin.size()));
	if (origin.empty() || !IsValidUtf8(origin))
		return std::nullopt;
	return origin;
}

// A descriptor of the node's file of the cache's own, kept until the cache
// goes. It must be the very file the node has open.
int
DerivedAttributeCache::_OpenForReading(const struct stat& st)
{
	int fd = open(fPath.c_str(),
		O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
	if (fd < 0)
		return -1;
	struct stat opened;
	if (fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev
		|| opened.st_ino != st.st_ino || !S_ISREG(opened.st_mode)) {
		close(fd);
		return -1;
	}
	fOwnFd = fd;
	return fd;
}

} // namespace BPrivate
