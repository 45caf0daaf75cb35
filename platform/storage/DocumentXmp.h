// The properties of a document's XMP packet (its metadata stream) that the
// document reader reports: dc:title, dc:creator, dc:description, and the
// DOI from prism:doi or else a dc:identifier that is one. Values as written,
// not yet tidied (see DocumentText::Tidy()); empty when absent. A packet
// that is not well-formed XML gives nothing.
//
// Read with pugixml, which knows no namespaces: each prefix is resolved
// through the xmlns attributes in scope, so that any prefix a producer
// chose is understood. Properties are read in both forms RDF allows, as
// elements and as attributes of rdf:Description. pugixml expands no
// entities of a document type declaration.
#ifndef STORAGE_DOCUMENT_XMP_H
#define STORAGE_DOCUMENT_XMP_H

#include <string>

namespace BPrivate {

class DocumentXmp {
public:
	explicit DocumentXmp(std::string packet);

	const std::string& Title() const { return fTitle; }
	// Every creator, in order, separated by ", ".
	const std::string& Author() const { return fAuthor; }
	const std::string& Subject() const { return fSubject; }
	const std::string& Doi() const { return fDoi; }

private:
	std::string fTitle;
	std::string fAuthor;
	std::string fSubject;
	std::string fDoi;
};

} // namespace BPrivate

#endif // STORAGE_DOCUMENT_XMP_H
