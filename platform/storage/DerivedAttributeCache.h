// The derived attributes of one open node (see Node.h), worked out from the
// file the first time one is asked for and kept for the node's lifetime.
// Owned by its BNode and used by the thread that owns the node.
#ifndef STORAGE_DERIVED_ATTRIBUTE_CACHE_H
#define STORAGE_DERIVED_ATTRIBUTE_CACHE_H

#include <sys/stat.h>

#include <map>
#include <string>

#include <SupportDefs.h>

#include "ExtendedAttributes.h"

namespace BPrivate {

class DerivedAttributeCache {
public:
	// fd is the node's descriptor (-1 when it has none) and path its
	// absolute path; both stay the node's, and the cache reads the file
	// through a descriptor of its own.
	DerivedAttributeCache(int fd, const std::string& path);

	// The value of name with its terminating zero byte;
	// B_ENTRY_NOT_FOUND when there is none.
	status_t Find(const char* name, std::string* value);

private:
	void _Parse();
	void _ParseContents(int fd, const struct stat& st);
	int _OpenForReading(const struct stat& st) const;

	int fFd;
	std::string fPath;
	bool fParsed;
	std::map<std::string, std::string> fValues;
};

} // namespace BPrivate

#endif // STORAGE_DERIVED_ATTRIBUTE_CACHE_H
