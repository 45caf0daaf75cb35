#include "DerivedAttributeCache.h"

#include <DerivedAttributes.h>

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <iterator>

#include <KitModule.h>

#include "BookSignature.h"
#include "DescriptorStream.h"
#include "DocumentSignature.h"
#include "ExtendedAttributes.h"
#include "LinkFile.h"
#include "MediaContainerSignature.h"
#include "MediaTags.h"
#include "MetadataModule.h"
#include "PathUtilities.h"
#include "PhotoSignature.h"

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

const size_t kMaxReaderNames = 8;

// A reader of metadata (see MetadataModule.h): the names it reports, where
// their values come from, whether a file is worth handing to it (from its
// leaf name, its first bytes and its size, without the reader's library)
// and the library, loaded the first time such a file is read.
struct MetadataReader {
	const char* names[kMaxReaderNames];
	attr_origin origin;
	bool (*looksLike)(const std::string& leafName, const std::string& head,
		off_t size);
	KitModule library;
};

// One row per reader; a file is handed to a reader only when one of its
// names is first asked for.
MetadataReader sReaders[] = {
	{{"Image:Latitude", "Image:Longitude", "Image:Camera", "Image:DateTaken",
			"Image:Title", "Image:Description"},
		B_ATTR_FROM_PHOTO, &PhotoSignature::LooksLike,
		KitModule(TANDREL_PHOTO_METADATA_LIBRARY,
			"tandrel_photo_metadata_module", kMetadataModuleVersion)},
	{{"Document:Title", "Document:Author", "Document:Subject",
			"Document:DOI"},
		B_ATTR_FROM_DOCUMENT, &DocumentSignature::LooksLike,
		KitModule(TANDREL_DOCUMENT_METADATA_LIBRARY,
			"tandrel_document_metadata_module", kMetadataModuleVersion)},
	{{"Book:Title", "Book:Author", "Book:ISBN", "Book:Language"},
		B_ATTR_FROM_BOOK, &BookSignature::LooksLike,
		KitModule(TANDREL_BOOK_METADATA_LIBRARY,
			"tandrel_book_metadata_module", kMetadataModuleVersion)},
	{{"Media:Title", "Media:Year"},
		B_ATTR_FROM_MEDIA, &MediaContainerSignature::LooksLike,
		KitModule(TANDREL_MEDIA_METADATA_LIBRARY,
			"tandrel_media_metadata_module", kMetadataModuleVersion)},
};

const size_t kReaderCount = sizeof(sReaders) / sizeof(sReaders[0]);
static_assert(kReaderCount <= 32, "the readers read are kept as bits");
static_assert(kReaderCount * kMaxReaderNames <= 64,
	"the names asked of a node are kept as bits");

// For each reader, the names a node of this process was asked for one
// after another (a bit for each, in the order of its names): a program
// that wants several of a file's names wants them of the next file too,
// and then gets them in one read.
std::atomic<uint32> sNamesAskedTogether[kReaderCount];

// The bit of name among the reader's names; 0 for none.
uint32
NameBit(const MetadataReader& reader, const char* name)
{
	for (size_t i = 0; name != NULL && i < kMaxReaderNames; i++) {
		if (reader.names[i] != NULL && strcmp(reader.names[i], name) == 0)
			return uint32(1) << i;
	}
	return 0;
}

bool
IsReaderName(const MetadataReader& reader, const char* name)
{
	for (const char* known : reader.names) {
		if (known != NULL && strcmp(known, name) == 0)
			return true;
	}
	return false;
}

// Whether name is one of wanted, a list ended by NULL.
bool
IsWanted(const char* const* wanted, const char* name)
{
	for (size_t i = 0; wanted[i] != NULL; i++) {
		if (strcmp(wanted[i], name) == 0)
			return true;
	}
	return false;
}

// The index of the reader that reports name; kReaderCount for none.
size_t
ReaderOf(const char* name)
{
	size_t i = 0;
	while (i < kReaderCount && !IsReaderName(sReaders[i], name))
		i++;
	return i;
}

std::vector<const char*>
ListNames()
{
	std::vector<const char*> names(std::begin(kDerivedNames),
		std::end(kDerivedNames));
	for (const MetadataReader& reader : sReaders) {
		for (const char* name : reader.names) {
			if (name != NULL)
				names.push_back(name);
		}
	}
	return names;
}

// An extended attribute holds at most 64 KiB, its terminating zero
// included: a longer value is cut to that, as it would be stored.
const size_t kLargestValue = (64 << 10) - 1;

// A reader's value as the kit hands it on: up to its first zero byte, cut
// between characters to what an attribute holds, valid UTF-8, not empty.
bool
MakeValue(const char* text, size_t length, std::string* value)
{
	if (text == NULL || length > kMaxMetadataValueLength)
		return false;
	value->assign(text, strnlen(text, length));
	if (value->size() > kLargestValue) {
		size_t cut = kLargestValue;
		while (cut > 0 && (static_cast<unsigned char>((*value)[cut]) & 0xC0)
				== 0x80)
			cut--;
		value->resize(cut);
	}
	return !value->empty() && IsValidUtf8(*value);
}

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
	for (const char* derived : DerivedAttributeCache::Names()) {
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

const std::vector<const char*>&
DerivedAttributeCache::Names()
{
	static const std::vector<const char*> names = ListNames();
	return names;
}

DerivedAttributeCache::DerivedAttributeCache(int fd, const std::string& path)
	:
	fFd(fd),
	fOwnFd(-1),
	fPath(path),
	fParsed(false),
	fReadFd(-1),
	fSize(0),
	fIsLink(false),
	fTagsRead(false),
	fReadersRun(0),
	fNamesAsked(0)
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
DerivedAttributeCache::Find(const char* name, std::string* value,
	attr_origin* origin)
{
	if (!IsDerivedAttribute(name))
		return B_ENTRY_NOT_FOUND;
	const FoundValue& found = _Lookup(name);
	if (!found.has_value())
		return B_ENTRY_NOT_FOUND;
	*value = found->text;
	value->push_back('\0');
	if (origin != NULL)
		*origin = found->origin;
	return B_OK;
}

bool
DerivedAttributeCache::Has(const char* name)
{
	return _Lookup(name).has_value();
}

const DerivedAttributeCache::FoundValue&
DerivedAttributeCache::_Lookup(const char* name)
{
	if (!fParsed)
		_Parse();
	auto found = fValues.find(name);
	if (found == fValues.end()) {
		size_t reader = ReaderOf(name);
		if (reader < kReaderCount)
			_RunReader(reader, name);
		found = fValues.find(name);
	}
	if (found == fValues.end()) {
		FoundValue derived = _Derive(name);
		found = fValues.emplace(name, std::move(derived)).first;
	}
	return found->second;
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

	// The signatures of the formats lie in the first bytes; the block read
	// for them serves the readers too.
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
	if (fd < 0)
		return;
	fReadFd = fd;
	fHead = std::move(head);
	fSize = st.st_size;
	_ParseContents(fd, st);
}

void
DerivedAttributeCache::_ParseContents(int fd, const struct stat& st)
{
	// Only a file that may be a link file is read as far as a link file
	// can reach.
	std::string linkHead;
	if (MayBeLinkFile(fHead) && fHead.size() < LinkFile::kMaxBytes
			&& st.st_size > off_t(fHead.size()))
		linkHead = ReadHead(fd, LinkFile::kMaxBytes);
	const std::string& contents = linkHead.empty() ? fHead : linkHead;
	std::string url;
	std::string title;
	if (!LinkFile::Read(contents, &url, &title))
		return;
	fIsLink = true;
	if (title.empty())
		fValues[kTitleName] = std::nullopt;
	else
		fValues[kTitleName] = Value{title, B_ATTR_FROM_BOOKMARK};
	// A bookmark without an address may still have an origin.
	if (!url.empty())
		fValues[kUrlName] = Value{url, B_ATTR_FROM_BOOKMARK};
}

DerivedAttributeCache::FoundValue
DerivedAttributeCache::_Derive(const char* name)
{
	if (MediaTags::IsTagName(name))
		return _FindTag(name);
	if (strcmp(name, kUrlName) == 0)
		return _ReadOrigin();
	return std::nullopt;
}

DerivedAttributeCache::FoundValue
DerivedAttributeCache::_FindTag(const char* name)
{
	if (!fTagsRead) {
		fTagsRead = true;
		if (fReadFd >= 0 && !fIsLink
			&& MediaTags::LooksLikeMedia(LeafOf(fPath), fHead, fSize))
			fTags = std::make_unique<MediaTags>(fReadFd, fSize, fHead);
	}
	std::string value;
	if (fTags == NULL || !fTags->Find(name, &value))
		return std::nullopt;
	return Value{value, B_ATTR_FROM_TAGS};
}

void
DerivedAttributeCache::ReadAll()
{
	if (!fParsed)
		_Parse();
	for (size_t i = 0; i < kReaderCount; i++)
		_RunReader(i, NULL);
}

// Hands the file to the reader when its signature fits, for name alone the
// first time (with the names asked together with it before; NULL: every
// name), and after that for each of its names not yet known, so that a
// file is read at most twice; whatever it reports is kept, and the names it
// was asked for and did not report have no value.
void
DerivedAttributeCache::_RunReader(size_t index, const char* name)
{
	MetadataReader& reader = sReaders[index];
	const uint32 bit = uint32(1) << index;
	const bool first = (fReadersRun & bit) == 0;
	fReadersRun |= bit;
	const uint32 nameBit = NameBit(reader, name);
	const unsigned shift = index * kMaxReaderNames;
	fNamesAsked |= uint64(nameBit) << shift;
	if (!first && nameBit != 0)
		sNamesAskedTogether[index] |= uint32(fNamesAsked >> shift);

	const MetadataModule* module = NULL;
	if (fReadFd >= 0 && !fIsLink
		&& reader.looksLike(LeafOf(fPath), fHead, fSize))
		module = static_cast<const MetadataModule*>(reader.library.Table());
	// A reader that reads everything at once is asked for everything.
	uint32 wantedBits = ~uint32(0);
	if (first && nameBit != 0 && module != NULL
		&& module->readNames != NULL) {
		uint32 together = sNamesAskedTogether[index].load();
		wantedBits = (together & nameBit) != 0 ? together : nameBit;
	}

	const char* wanted[kMaxReaderNames + 1] = {};
	size_t count = 0;
	for (size_t i = 0; i < kMaxReaderNames; i++) {
		const char* known = reader.names[i];
		if (known != NULL && (wantedBits & (uint32(1) << i)) != 0
			&& fValues.count(known) == 0)
			wanted[count++] = known;
	}
	if (count == 0)
		return;

	if (module != NULL) {
		ReaderContext context = {this, index, wanted};
		if (module->readNames != NULL) {
			module->readNames(fReadFd, fSize, fHead.data(), fHead.size(),
				wanted, &_StoreValue, &context);
		} else {
			module->read(fReadFd, fSize, fHead.data(), fHead.size(),
				&_StoreValue, &context);
		}
	}
	for (size_t i = 0; i < count; i++)
		fValues.emplace(wanted[i], std::nullopt);
}

void
DerivedAttributeCache::_StoreValue(void* context, const char* name,
	const char* text, size_t length)
{
	ReaderContext* reader = static_cast<ReaderContext*>(context);
	const MetadataReader& row = sReaders[reader->index];
	if (name == NULL || !IsWanted(reader->wanted, name))
		return;
	try {
		std::string value;
		if (MakeValue(text, length, &value)) {
			reader->cache->fValues.emplace(name,
				Value{std::move(value), row.origin});
		}
	} catch (...) {
		// Memory ran out: the value is missing, as if the file had none.
	}
}

DerivedAttributeCache::FoundValue
DerivedAttributeCache::_ReadOrigin() const
{
	std::string origin;
	AttributeTarget target = {fFd, fPath.c_str()};
	if (ExtendedAttributes::Read(target, kOriginUrlName, &origin) != B_OK)
		return std::nullopt;
	origin.resize(strnlen(origin.c_str(), origin.size()));
	if (origin.empty() || !IsValidUtf8(origin))
		return std::nullopt;
	return Value{origin, B_ATTR_FROM_DOWNLOAD};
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
