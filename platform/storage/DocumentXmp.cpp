#include "DocumentXmp.h"

#include <string.h>

#include <vector>

#include <pugixml.hpp>

#include "DocumentDoi.h"

namespace BPrivate {

namespace {

const char kRdfNamespace[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const char kDublinCoreNamespace[] = "http://purl.org/dc/elements/1.1/";
// Every version of PRISM's basic vocabulary (1.2, 2.0, 2.1, 3.0) lives
// below this.
const char kPrismNamespaces[] = "http://prismstandard.org/namespaces/";

// A qualified name's namespace and local name, pointing into the parsed
// packet.
struct ExpandedName {
	const char* space;
	const char* local;

	bool Is(const char* wantedSpace, const char* wantedLocal) const
	{
		return strcmp(space, wantedSpace) == 0
			&& strcmp(local, wantedLocal) == 0;
	}

	bool IsPrism(const char* wantedLocal) const
	{
		return strncmp(space, kPrismNamespaces, strlen(kPrismNamespaces)) == 0
			&& strcmp(local, wantedLocal) == 0;
	}
};

// The namespace of the prefix of qualifiedName in scope at node; an
// unprefixed name has none (XMP writes every property with a prefix).
ExpandedName
Expand(pugi::xml_node node, const char* qualifiedName)
{
	const char* colon = strchr(qualifiedName, ':');
	if (colon == NULL)
		return {"", qualifiedName};
	std::string declaration("xmlns:");
	declaration.append(qualifiedName, colon - qualifiedName);
	for (; node; node = node.parent()) {
		pugi::xml_attribute uri = node.attribute(declaration.c_str());
		if (uri)
			return {uri.value(), colon + 1};
	}
	return {"", colon + 1};
}

ExpandedName
Expand(pugi::xml_node element)
{
	return Expand(element, element.name());
}

bool
IsRdf(pugi::xml_node element, const char* local)
{
	if (element.type() != pugi::node_element)
		return false;
	// The local name first: resolving the prefix walks the ancestors.
	const char* name = element.name();
	const char* colon = strchr(name, ':');
	return strcmp(colon != NULL ? colon + 1 : name, local) == 0
		&& Expand(element).Is(kRdfNamespace, local);
}

// The items of a property: the rdf:li of its rdf:Alt, rdf:Seq or rdf:Bag,
// or its own text for a simple one. With preferDefault, the item in
// xml:lang "x-default" comes first.
std::vector<std::string>
ItemsOf(pugi::xml_node property, bool preferDefault)
{
	std::vector<std::string> items;
	for (pugi::xml_node container : property.children()) {
		if (!IsRdf(container, "Alt") && !IsRdf(container, "Seq")
			&& !IsRdf(container, "Bag"))
			continue;
		for (pugi::xml_node item : container.children()) {
			if (!IsRdf(item, "li"))
				continue;
			std::string text = item.text().get();
			bool isDefault = strcmp(item.attribute("xml:lang").value(),
				"x-default") == 0;
			if (preferDefault && isDefault)
				items.insert(items.begin(), text);
			else
				items.push_back(text);
		}
		return items;
	}
	items.push_back(property.text().get());
	return items;
}

std::string
FirstOf(const std::vector<std::string>& items)
{
	for (const std::string& item : items) {
		if (!item.empty())
			return item;
	}
	return std::string();
}

std::string
Joined(const std::vector<std::string>& items)
{
	std::string joined;
	for (const std::string& item : items) {
		if (item.empty())
			continue;
		if (!joined.empty())
			joined += ", ";
		joined += item;
	}
	return joined;
}

std::string
FirstDoiOf(const std::vector<std::string>& items)
{
	for (const std::string& item : items) {
		std::string doi = DocumentDoi::FromIdentifier(item);
		if (!doi.empty())
			return doi;
	}
	return std::string();
}

// What the properties give, the first of each kept.
struct Found {
	std::string title;
	std::string author;
	std::string subject;
	std::string prismDoi;
	std::string identifierDoi;

	// Where a property of that name goes, if it is one of those and that
	// has no value yet; NULL otherwise.
	std::string* SlotOf(const ExpandedName& name)
	{
		std::string* slot = NULL;
		if (name.Is(kDublinCoreNamespace, "title"))
			slot = &title;
		else if (name.Is(kDublinCoreNamespace, "creator"))
			slot = &author;
		else if (name.Is(kDublinCoreNamespace, "description"))
			slot = &subject;
		else if (name.Is(kDublinCoreNamespace, "identifier"))
			slot = &identifierDoi;
		else if (name.IsPrism("doi"))
			slot = &prismDoi;
		return slot != NULL && slot->empty() ? slot : NULL;
	}

	void Take(std::string* slot, const std::vector<std::string>& items)
	{
		if (slot == &author)
			*slot = Joined(items);
		else if (slot == &title || slot == &subject)
			*slot = FirstOf(items);
		else
			*slot = FirstDoiOf(items);
	}
};

// A packet nests its descriptions a few levels deep (x:xmpmeta, rdf:RDF,
// a structure or two); resolving the prefixes of anything deeper would cost
// the square of its depth.
const unsigned kMaxDescriptionDepth = 32;

bool
MayBeDescription(pugi::xml_node node)
{
	const char* name = node.name();
	const char* colon = strchr(name, ':');
	return strcmp(colon != NULL ? colon + 1 : name, "Description") == 0;
}

// Walks every rdf:Description, without recursion.
class DescriptionWalker : public pugi::xml_tree_walker {
public:
	explicit DescriptionWalker(Found& found) : fFound(found) {}

	bool for_each(pugi::xml_node& node) override
	{
		if (depth() <= int(kMaxDescriptionDepth) && MayBeDescription(node)
			&& IsRdf(node, "Description"))
			_Read(node);
		return true;
	}

private:
	void _Read(pugi::xml_node description)
	{
		// Only the properties reported are taken apart.
		for (pugi::xml_attribute attribute : description.attributes()) {
			// Declarations of namespaces are no properties.
			if (strncmp(attribute.name(), "xmlns", 5) == 0)
				continue;
			std::string* slot
				= fFound.SlotOf(Expand(description, attribute.name()));
			if (slot != NULL)
				fFound.Take(slot, {attribute.value()});
		}
		for (pugi::xml_node property : description.children()) {
			if (property.type() != pugi::node_element)
				continue;
			std::string* slot = fFound.SlotOf(Expand(property));
			if (slot != NULL)
				fFound.Take(slot, ItemsOf(property, true));
		}
	}

	Found& fFound;
};

} // namespace

DocumentXmp::DocumentXmp(std::string packet)
{
	// Parsed where it lies: the values found are copied out before the
	// packet goes.
	pugi::xml_document document;
	if (!document.load_buffer_inplace(packet.data(), packet.size()))
		return;
	Found found;
	DescriptionWalker walker(found);
	document.traverse(walker);
	fTitle = found.title;
	fAuthor = found.author;
	fSubject = found.subject;
	fDoi = !found.prismDoi.empty() ? found.prismDoi : found.identifierDoi;
}

} // namespace BPrivate
