// The derived attributes of one open node (see Node.h), worked out from the
// file the first time one is asked for and kept for the node's lifetime.
//
// The contents are examined once, on the first request: a bookmark gives
// its address and title there and then. A media file's tags are read when
// the first tag is asked for, and each tag converted when it is first asked
// for. A reader of metadata (a photo's, a document's, ...; see
// MetadataModule.h) gets the file when the first of its names is asked for,
// if the file's signature fits it, and reports all its values at once. The
// origin of a download (an extended attribute) is looked up only
// when META:url is asked for and the contents gave none. Whatever was found,
// or found missing, is kept.
//
// Owned by its BNode and used by the thread that owns the node. It reads
// through the node's descriptor, which must outlive it.
#ifndef STORAGE_DERIVED_ATTRIBUTE_CACHE_H
#define STORAGE_DERIVED_ATTRIBUTE_CACHE_H

#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SupportDefs.h>
#include <fs_attr.h>

namespace BPrivate {

class MediaTags;

class DerivedAttributeCache {
public:
	// Every name that can have a derived value, in the order a node lists
	// its attributes.
	static const std::vector<const char*>& Names();

	// fd is the node's descriptor (-1 when it has none) and path its
	// absolute path; both stay the node's.
	DerivedAttributeCache(int fd, const std::string& path);
	~DerivedAttributeCache();

	// The value of name with its terminating zero byte, and where it comes
	// from when origin is not NULL; B_ENTRY_NOT_FOUND when there is none.
	status_t Find(const char* name, std::string* value,
		attr_origin* origin = NULL);

	// Whether name, one of Names(), has a value: what a listing asks of
	// each name, without copying the value.
	bool Has(const char* name);

	// Reads every value of the readers not yet known, each reader once,
	// as a listing of all the names needs them.
	void ReadAll();

private:
	struct Value {
		std::string text;
		attr_origin origin;
	};
	typedef std::optional<Value> FoundValue;

	DerivedAttributeCache(const DerivedAttributeCache&) = delete;
	DerivedAttributeCache& operator=(const DerivedAttributeCache&) = delete;

	const FoundValue& _Lookup(const char* name);
	void _Parse();
	void _ParseContents(int fd, const struct stat& st);
	int _OpenForReading(const struct stat& st);
	FoundValue _Derive(const char* name);
	FoundValue _FindTag(const char* name);
	FoundValue _ReadOrigin() const;
	void _RunReader(size_t index, const char* name);

	struct ReaderContext {
		DerivedAttributeCache* cache;
		size_t index;
		// The names asked for, ended by NULL.
		const char* const* wanted;
	};
	static void _StoreValue(void* context, const char* name,
		const char* text, size_t length);

	int fFd;
	// A descriptor of the cache's own, open only when the node's cannot
	// be read from (a file opened only for writing).
	int fOwnFd;
	std::string fPath;
	bool fParsed;
	// What the contents are read through once parsed (-1 when they cannot
	// be), their first bytes and their size.
	int fReadFd;
	std::string fHead;
	off_t fSize;
	// Whether the contents are a link file, which has nothing else.
	bool fIsLink;
	bool fTagsRead;
	// One bit for each reader of metadata the file was handed to at least
	// once.
	uint32 fReadersRun;
	// The names asked for, kMaxReaderNames bits for each reader in turn.
	uint64 fNamesAsked;
	std::map<std::string, FoundValue> fValues;
	std::unique_ptr<MediaTags> fTags;
};

} // namespace BPrivate

#endif // STORAGE_DERIVED_ATTRIBUTE_CACHE_H
