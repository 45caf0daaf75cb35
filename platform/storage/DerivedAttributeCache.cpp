#include "DerivedAttributeCache.h"

#include <DerivedAttributes.h>

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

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

// Enough of a file's head for every media signature.
const size_t kSignatureBytes = 64;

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
	fPath(path),
	fParsed(false)
{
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
		return B_ENTRY_NOT_FOUND;
	*value = found->second;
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
	if (result == 0 && S_ISREG(st.st_mode)) {
		int fd = _OpenForReading(st);
		if (fd >= 0)
			_ParseContents(fd, st);
	}

	if (fValues.find(kUrlName) == fValues.end()) {
		std::string origin;
		AttributeTarget target = {fFd, fPath.c_str()};
		if (ExtendedAttributes::Read(target, kOriginUrlName, &origin) == B_OK) {
			origin = origin.substr(0, origin.find('\0'));
			if (!origin.empty() && IsValidUtf8(origin))
				fValues[kUrlName] = origin;
		}
	}
}

void
DerivedAttributeCache::_ParseContents(int fd, const struct stat& st)
{
	// The signature of a media file lies in its first bytes; only a file
	// that may be a link file is read as far as a link file can reach.
	std::string head = ReadHead(fd, kSignatureBytes);
	if (MayBeLinkFile(head))
		head = ReadHead(fd, LinkFile::kMaxBytes);
	std::string url;
	std::string title;
	if (LinkFile::Read(head, &url, &title)) {
		close(fd);
		if (!url.empty())
			fValues[kUrlName] = url;
		if (!title.empty())
			fValues[kTitleName] = title;
		return;
	}
	if (MediaTags::LooksLikeMedia(LeafOf(fPath), head, st.st_size)) {
		// The tag reader takes the descriptor over.
		MediaTags::Read(fd, &fValues);
		return;
	}
	close(fd);
}

// A descriptor of the node's file of its own, so that reading the contents
// leaves the position of the node's descriptor alone. It must be the very
// file the node has open.
int
DerivedAttributeCache::_OpenForReading(const struct stat& st) const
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
	return fd;
}

} // namespace BPrivate
