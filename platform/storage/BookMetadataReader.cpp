#include "BookMetadataReader.h"

#include <errno.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include <pugixml.hpp>
#include <zip.h>

namespace BPrivate {

namespace {

const char kContainerName[] = "META-INF/container.xml";
const char kPackageType[] = "application/oebps-package+xml";
const char kDublinCore[] = "http://purl.org/dc/elements/1.1/";

// The archive's bytes as libzip asks for them, read with pread() so that
// the descriptor's offset is neither used nor moved.
struct DescriptorSource {
	int fd;
	zip_uint64_t size;
	zip_uint64_t offset;
	zip_error_t error;
};

zip_int64_t
ReadAt(DescriptorSource* source, void* data, zip_uint64_t length)
{
	if (source->offset >= source->size)
		return 0;
	length = std::min(length, source->size - source->offset);
	ssize_t done;
	do {
		done = pread(source->fd, data, length, source->offset);
	} while (done < 0 && errno == EINTR);
	if (done < 0) {
		zip_error_set(&source->error, ZIP_ER_READ, errno);
		return -1;
	}
	source->offset += done;
	return done;
}

zip_int64_t
SourceCallback(void* state, void* data, zip_uint64_t length,
	zip_source_cmd_t command)
{
	DescriptorSource* source = static_cast<DescriptorSource*>(state);
	switch (command) {
		case ZIP_SOURCE_OPEN:
			source->offset = 0;
			return 0;
		case ZIP_SOURCE_READ:
			return ReadAt(source, data, length);
		case ZIP_SOURCE_CLOSE:
		case ZIP_SOURCE_FREE:
			return 0;
		case ZIP_SOURCE_STAT: {
			if (length < sizeof(zip_stat_t)) {
				zip_error_set(&source->error, ZIP_ER_INVAL, 0);
				return -1;
			}
			zip_stat_t* stat = static_cast<zip_stat_t*>(data);
			zip_stat_init(stat);
			stat->size = source->size;
			stat->valid |= ZIP_STAT_SIZE;
			return sizeof(zip_stat_t);
		}
		case ZIP_SOURCE_ERROR:
			return zip_error_to_data(&source->error, data, length);
		case ZIP_SOURCE_SEEK: {
			zip_int64_t offset = zip_source_seek_compute_offset(
				source->offset, source->size, data, length, &source->error);
			if (offset < 0)
				return -1;
			source->offset = offset;
			return 0;
		}
		case ZIP_SOURCE_TELL:
			return source->offset;
		case ZIP_SOURCE_SUPPORTS:
			return ZIP_SOURCE_SUPPORTS_SEEKABLE;
		default:
			zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
			return -1;
	}
}

struct ArchiveCloser {
	void operator()(zip_t* archive) const { zip_discard(archive); }
};
typedef std::unique_ptr<zip_t, ArchiveCloser> Archive;

// The archive read through source, which must outlive it; NULL when the
// file is no zip archive libzip can read.
Archive
OpenArchive(DescriptorSource* source)
{
	zip_error_t error;
	zip_error_init(&error);
	zip_source_t* zipSource = zip_source_function_create(&SourceCallback,
		source, &error);
	zip_error_fini(&error);
	if (zipSource == NULL)
		return NULL;
	zip_error_init(&error);
	zip_t* archive = zip_open_from_source(zipSource, ZIP_RDONLY, &error);
	zip_error_fini(&error);
	if (archive == NULL) {
		zip_source_free(zipSource);
		return NULL;
	}
	return Archive(archive);
}

struct EntryCloser {
	void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The contents of the entry name, when its header says it holds at most
// kMaxEntrySize bytes and it does; never more than that is extracted. The
// buffer starts at the size the header gives and grows only as the entry
// turns out longer.
bool
ReadEntry(zip_t* archive, const char* name, std::vector<char>* contents)
{
	const size_t kMax = BookMetadataReader::kMaxEntrySize;
	zip_int64_t index = zip_name_locate(archive, name, 0);
	zip_stat_t stat;
	if (index < 0 || zip_stat_index(archive, index, 0, &stat) != 0)
		return false;
	bool sizeKnown = (stat.valid & ZIP_STAT_SIZE) != 0;
	if (sizeKnown && stat.size > kMax)
		return false;
	std::unique_ptr<zip_file_t, EntryCloser> file(
		zip_fopen_index(archive, index, 0));
	if (file == NULL)
		return false;
	// One byte more than the entry should hold, to see that it ends.
	contents->resize((sizeKnown ? size_t(stat.size) : kMax) + 1);
	size_t done = 0;
	while (true) {
		if (done == contents->size()) {
			if (done > kMax)
				return false;
			contents->resize(std::min(2 * done, kMax + 1));
		}
		zip_int64_t read = zip_fread(file.get(), contents->data() + done,
			contents->size() - done);
		if (read < 0)
			return false;
		if (read == 0)
			break;
		done += read;
	}
	contents->resize(done);
	return true;
}

bool
ParseXml(std::vector<char>& contents, pugi::xml_document* document)
{
	// No document type is read: no entity of the file's own is expanded.
	return document->load_buffer_inplace(contents.data(), contents.size(),
		pugi::parse_default, pugi::encoding_auto).status == pugi::status_ok;
}

// An element's name without its namespace prefix.
const char*
LocalName(const pugi::xml_node& node)
{
	const char* name = node.name();
	const char* colon = strrchr(name, ':');
	return colon != NULL ? colon + 1 : name;
}

// The namespace an element's name is in, declared on it or around it.
const char*
NamespaceOf(const pugi::xml_node& node)
{
	const char* name = node.name();
	const char* colon = strchr(name, ':');
	std::string attribute = "xmlns";
	if (colon != NULL)
		attribute.append(":").append(name, colon - name);
	for (pugi::xml_node element = node; element.type() == pugi::node_element;
			element = element.parent()) {
		pugi::xml_attribute declaration
			= element.attribute(attribute.c_str());
		if (declaration)
			return declaration.value();
	}
	return "";
}

bool
IsDublinCore(const pugi::xml_node& node, const char* localName)
{
	if (strcmp(LocalName(node), localName) != 0)
		return false;
	// Books that leave the namespace undeclared still mean it by "dc".
	const char* space = NamespaceOf(node);
	return strcmp(space, kDublinCore) == 0
		|| (space[0] == '\0' && strncmp(node.name(), "dc:", 3) == 0);
}

pugi::xml_node
ChildNamed(const pugi::xml_node& parent, const char* localName)
{
	for (pugi::xml_node child : parent.children()) {
		if (child.type() == pugi::node_element
			&& strcmp(LocalName(child), localName) == 0)
			return child;
	}
	return pugi::xml_node();
}

bool
IsXmlSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text inside an element, its markup left out and each run of white
// space made one space, as a reader sees it. The tree is walked without
// recursion, however deep it goes.
std::string
TextOf(const pugi::xml_node& element)
{
	std::string text;
	bool space = false;
	pugi::xml_node node = element.first_child();
	while (node && node != element) {
		if (node.type() == pugi::node_pcdata
			|| node.type() == pugi::node_cdata) {
			for (const char* c = node.value(); *c != '\0'; c++) {
				if (IsXmlSpace(*c)) {
					space = true;
					continue;
				}
				if (space && !text.empty())
					text += ' ';
				space = false;
				text += *c;
			}
		}
		if (node.first_child())
			node = node.first_child();
		else {
			while (node != element && !node.next_sibling())
				node = node.parent();
			if (node != element)
				node = node.next_sibling();
		}
	}
	return text;
}

// The package document's path, from the first root file of the container
// that is one (the first root file at all when none says its type).
std::string
PackagePath(const pugi::xml_document& container)
{
	pugi::xml_node rootFiles = ChildNamed(container.document_element(),
		"rootfiles");
	std::string first;
	for (pugi::xml_node rootFile : rootFiles.children()) {
		if (rootFile.type() != pugi::node_element
			|| strcmp(LocalName(rootFile), "rootfile") != 0)
			continue;
		const char* path = rootFile.attribute("full-path").value();
		if (path[0] == '\0')
			continue;
		if (strcmp(rootFile.attribute("media-type").value(), kPackageType)
				== 0)
			return path;
		if (first.empty())
			first = path;
	}
	return first;
}

void
AddMetadata(const pugi::xml_node& element, BookMetadata* metadata)
{
	if (IsDublinCore(element, "title")) {
		if (metadata->title.empty())
			metadata->title = TextOf(element);
	} else if (IsDublinCore(element, "creator")) {
		std::string creator = TextOf(element);
		if (creator.empty())
			return;
		if (!metadata->author.empty())
			metadata->author += ", ";
		metadata->author += creator;
	} else if (IsDublinCore(element, "identifier")) {
		if (metadata->isbn.empty())
			metadata->isbn = BookMetadataReader::NormalizedIsbn(
				TextOf(element));
	} else if (IsDublinCore(element, "language")) {
		if (metadata->language.empty())
			metadata->language = TextOf(element);
	}
}

// The Dublin Core elements of the package's metadata, and those of the
// dc-metadata group inside it that the first packages used.
void
ReadPackage(const pugi::xml_document& package, BookMetadata* metadata)
{
	pugi::xml_node root = package.document_element();
	if (strcmp(LocalName(root), "package") != 0)
		return;
	pugi::xml_node group = ChildNamed(root, "metadata");
	for (pugi::xml_node element : group.children()) {
		if (element.type() != pugi::node_element)
			continue;
		if (strcmp(LocalName(element), "dc-metadata") == 0) {
			for (pugi::xml_node inner : element.children())
				AddMetadata(inner, metadata);
		} else
			AddMetadata(element, metadata);
	}
}

// The digits of an ISBN, its check digit "X" for ten, hyphens and spaces
// left out; empty when text holds anything else.
std::string
IsbnDigits(const std::string& text)
{
	std::string digits;
	for (char c : text) {
		if (c >= '0' && c <= '9')
			digits += c;
		else if ((c == 'X' || c == 'x') && digits.size() == 9)
			digits += 'X';
		else if (c != '-' && c != ' ')
			return std::string();
		if (digits.size() > 13)
			return std::string();
	}
	return digits;
}

bool
IsValidIsbn10(const std::string& digits)
{
	int sum = 0;
	for (size_t i = 0; i < 10; i++) {
		int value = digits[i] == 'X' ? 10 : digits[i] - '0';
		sum += (10 - i) * value;
	}
	return sum % 11 == 0;
}

char
Isbn13CheckDigit(const std::string& first12)
{
	int sum = 0;
	for (size_t i = 0; i < 12; i++)
		sum += (first12[i] - '0') * (i % 2 == 0 ? 1 : 3);
	return '0' + (10 - sum % 10) % 10;
}

bool
StartsWithNoCase(const std::string& text, const char* prefix)
{
	return strncasecmp(text.c_str(), prefix, strlen(prefix)) == 0;
}

// The metadata of the package document the archive's container names.
bool
ReadBook(zip_t* archive, BookMetadata* metadata)
{
	std::vector<char> containerBytes;
	pugi::xml_document container;
	if (!ReadEntry(archive, kContainerName, &containerBytes)
		|| !ParseXml(containerBytes, &container))
		return false;
	std::string path = PackagePath(container);
	std::vector<char> packageBytes;
	pugi::xml_document package;
	if (path.empty() || !ReadEntry(archive, path.c_str(), &packageBytes)
		|| !ParseXml(packageBytes, &package))
		return false;
	ReadPackage(package, metadata);
	return true;
}

} // namespace

std::string
BookMetadataReader::NormalizedIsbn(const std::string& text)
{
	std::string number = text;
	for (const char* prefix : {"urn:isbn:", "isbn:", "isbn "}) {
		if (StartsWithNoCase(number, prefix)) {
			number.erase(0, strlen(prefix));
			break;
		}
	}
	std::string digits = IsbnDigits(number);
	if (digits.size() == 10 && IsValidIsbn10(digits)) {
		std::string first12 = "978" + digits.substr(0, 9);
		return first12 + Isbn13CheckDigit(first12);
	}
	// Thirteen digits are an ISBN only with the book land's prefixes.
	if (digits.size() == 13 && digits.find('X') == std::string::npos
		&& (digits.compare(0, 3, "978") == 0
			|| digits.compare(0, 3, "979") == 0)
		&& Isbn13CheckDigit(digits) == digits[12])
		return digits;
	return std::string();
}

BookMetadataReader::BookMetadataReader(int fd, off_t size)
	:
	fFd(fd),
	fSize(size)
{
}

bool
BookMetadataReader::Read(BookMetadata* metadata) const
{
	if (fFd < 0 || fSize <= 0)
		return false;
	DescriptorSource source = {fFd, zip_uint64_t(fSize), 0, {}};
	zip_error_init(&source.error);
	bool read = false;
	if (Archive archive = OpenArchive(&source))
		read = ReadBook(archive.get(), metadata);
	zip_error_fini(&source.error);
	return read;
}

} // namespace BPrivate
