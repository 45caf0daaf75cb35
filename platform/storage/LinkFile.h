// Reads the address and the title of a bookmark file: a desktop link
// ("[Desktop Entry]" with Type=Link, URL= and Name=) or an internet shortcut
// ("[InternetShortcut]" with URL=). Stateless; any thread.
#ifndef STORAGE_LINK_FILE_H
#define STORAGE_LINK_FILE_H

#include <string>

namespace BPrivate {

class LinkFile {
public:
	// How much of a file is read to find its keys: link files are small.
	static const size_t kMaxBytes = 64 * 1024;

	// Whether the head of a file opens like a link file.
	static bool LooksLikeLink(const std::string& head);

	// Reads url and title (each left empty when absent) from the head of a
	// file; false when it is not a link file.
	static bool Read(const std::string& head, std::string* url,
		std::string* title);
};

} // namespace BPrivate

#endif // STORAGE_LINK_FILE_H
