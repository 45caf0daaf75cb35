#include "BenchFiles.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <List.h>

#include "DefaultEntries.h"
#include "StructListFile.h"

namespace bench {

namespace {

int32
NoAlert(const char*)
{
	return 0;
}

} // namespace


void
WriteEntryList(const std::vector<LinkStruct>& entries)
{
	std::vector<LinkStruct> written(entries);
	if (written.empty())
		written.assign(KOVsList, KOVsList + 8);
	BList list;
	for (LinkStruct& entry : written)
		list.AddItem(&entry);
	SaveStructListFile(&list, NoAlert);
}


bool
SetStringAttribute(const std::string& path, const char* name,
	const std::string& value)
{
	std::string attribute = std::string("user.") + name;
	return setxattr(path.c_str(), attribute.c_str(), value.c_str(),
		value.size() + 1, 0) == 0;
}


std::string
MakeTaggedFile(int index, bool oneAlbum)
{
	std::string folder = getenv("HOME");
	for (const char* name : {"Music", "Queen", "A Night at the Opera"}) {
		folder += std::string("/") + name;
		mkdir(folder.c_str(), 0755);
	}
	std::string number = std::to_string(index);
	std::string path = folder + "/" + number + " - Bohemian Rhapsody.mp3";
	FILE* file = fopen(path.c_str(), "w");
	if (file == NULL)
		return std::string();
	fputs("contents\n", file);
	fclose(file);
	std::string artist = oneAlbum ? "Queen" : "Freddie Mercury " + number;
	if (!SetStringAttribute(path, "Audio:Artist", artist)
		|| !SetStringAttribute(path, "Audio:Title",
			"Bohemian Rhapsody, take " + number)
		|| !SetStringAttribute(path, "META:url",
			"http://www.example.org/queen/" + number)
		|| !SetStringAttribute(path, "META:title",
			"Queen at the example site, page " + number))
		return std::string();
	return path;
}

} // namespace bench
