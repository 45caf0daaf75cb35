#include "DefaultEntries.h"

const LinkStruct KOVsList[8] = {
	{0, 1, "Audio:Artist", "(de) Wikipedia: $DATA$", 2,
		"http://de.wikipedia.org/wiki/$DATA$"},
	{1, 1, "Audio:Artist", "(en) Wikipedia: $DATA$", 1,
		"http://en.wikipedia.org/wiki/$DATA$"},
	{0, 1, "Audio:Title", "(de) Git.Tabs : $DATA$", 1,
		"http://www.ultimate-guitar.com/search.php?s=$DATA$&w=songs"},
	{0, 1, "Audio:Title", "Lyrics : $DATA$", 1,
		"http://www.songtexte.com/search?q=$DATA$&c=songs"},
	{0, 1, "META:url", "open Url: $DATA$", 0,
		"$DATA$"},
	{0, 1, "Audio:Artist", "Amazon: $DATA$", 1,
		"http://www.amazon.de/s/ref=nb_ss?__mk_de_DE=%C5M%C5Z%D5%D1"
		"&url=search-alias%3Dpopular&field-keywords=$DATA$&x=0&y=0"},
	{0, 1, "Audio:Artist", "YouTube: $DATA$", 1,
		"http://www.youtube.com/results?search_query=$DATA$&search_type=&aq=f"},
	{0, 1, "Audio:Artist", "YASNI: $DATA$", 1,
		"http://www.yasni.de/?name=$DATA$&sh"},
};
