// A derived attribute (Audio:Artist) read from a tagged MP3 through BNode,
// against TagLib reading the same tag directly.
//
// Each iteration opens a fresh node, as the scan does for every file, so
// the node's cache of derived values never answers from an earlier read.
// The floor opens the file with TagLib's FileRef (audio properties not
// read) and takes the artist as UTF-8. A second pair, not one of the
// figures with a goal of their own, reads all seven tags as a scan of a song
// with the default entries does (size, then bytes, of each through the
// node, each time after making sure no stored attribute overrides the tag),
// against FileRef converting each tag.

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <taglib/fileref.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tfilestream.h>

#include <Node.h>
#include <String.h>
#include <TypeConstants.h>

#include "BenchReport.h"
#include "TestHome.h"

namespace {

const char kArtist[] = "Queen";

// Silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, mono) with ID3v2
// and ID3v1 tags, as a ripped or downloaded song has: frames of them, 417
// bytes each.
std::string
MakeTaggedMp3(int frames)
{
	std::string path = std::string(getenv("HOME")) + "/song-"
		+ std::to_string(frames) + ".mp3";
	const size_t kFrameLength = 417;
	std::vector<char> bytes(kFrameLength * frames, 0);
	for (int frame = 0; frame < frames; frame++) {
		char* header = &bytes[frame * kFrameLength];
		header[0] = char(0xFF);
		header[1] = char(0xFB);
		header[2] = char(0x90);
		header[3] = char(0xC0);
	}
	std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());

	TagLib::MPEG::File file(path.c_str());
	for (TagLib::Tag* tag : {static_cast<TagLib::Tag*>(file.ID3v2Tag(true)),
			static_cast<TagLib::Tag*>(file.ID3v1Tag(true))}) {
		tag->setArtist(kArtist);
		tag->setTitle("Bohemian Rhapsody");
		tag->setAlbum("A Night at the Opera");
		tag->setGenre("Rock");
		tag->setYear(1975);
		tag->setTrack(11);
	}
	return file.save() ? path : std::string();
}


// Eight frames (3 KiB), or a song of four minutes (about 3.8 MiB).
const int kSmallSong = 8;
const int kFullSong = 9200;

const std::string&
SongPath(int frames)
{
	static std::map<int, std::string> paths;
	auto found = paths.find(frames);
	if (found == paths.end())
		found = paths.emplace(frames, MakeTaggedMp3(frames)).first;
	return found->second;
}


void
BM_DerivedArtist(benchmark::State& state)
{
	const std::string& path = SongPath(state.range(0));
	for (auto _ : state) {
		BNode node(path.c_str());
		BString artist;
		if (node.ReadAttrString("Audio:Artist", &artist) != B_OK
			|| artist != kArtist) {
			state.SkipWithError("no artist derived from the tags");
			break;
		}
		benchmark::DoNotOptimize(artist.String());
	}
}


void
BM_DerivedArtistFloor(benchmark::State& state)
{
	const std::string& path = SongPath(state.range(0));
	for (auto _ : state) {
		TagLib::FileRef file(path.c_str(), false);
		if (file.isNull() || file.tag() == NULL) {
			state.SkipWithError("TagLib read no tag");
			break;
		}
		std::string artist = file.tag()->artist().to8Bit(true);
		if (artist != kArtist) {
			state.SkipWithError("TagLib read another artist");
			break;
		}
		benchmark::DoNotOptimize(artist.data());
	}
}


const char* const kTagNames[] = {"Audio:Artist", "Audio:Title",
	"Audio:Album", "Audio:Genre", "Audio:Year", "Audio:Track",
	"Audio:Comment"};

void
BM_DerivedAllTags(benchmark::State& state)
{
	const std::string& path = SongPath(state.range(0));
	char value[256];
	for (auto _ : state) {
		BNode node(path.c_str());
		size_t found = 0;
		for (const char* name : kTagNames) {
			attr_info info;
			if (node.GetAttrInfo(name, &info) != B_OK
				|| info.size > off_t(sizeof(value)))
				continue;
			if (node.ReadAttr(name, B_STRING_TYPE, 0, value, info.size)
					== info.size)
				found++;
		}
		// The song has no comment.
		if (found != 6) {
			state.SkipWithError("not every tag derived");
			break;
		}
		benchmark::DoNotOptimize(value);
	}
}

void
BM_DerivedAllTagsFloor(benchmark::State& state)
{
	const std::string& path = SongPath(state.range(0));
	for (auto _ : state) {
		TagLib::FileRef file(path.c_str(), false);
		if (file.isNull() || file.tag() == NULL) {
			state.SkipWithError("TagLib read no tag");
			break;
		}
		const TagLib::Tag* tag = file.tag();
		std::string texts[] = {tag->artist().to8Bit(true),
			tag->title().to8Bit(true), tag->album().to8Bit(true),
			tag->genre().to8Bit(true), tag->comment().to8Bit(true),
			std::to_string(tag->year()), std::to_string(tag->track())};
		benchmark::DoNotOptimize(texts);
	}
}


// Not a floor: TagLib on a descriptor, as the storage kit hands it the file,
// which makes it detect the format from the contents. Shows how much of the
// figure is that detection.
void
BM_DerivedArtistByDescriptor(benchmark::State& state)
{
	const std::string& path = SongPath(state.range(0));
	for (auto _ : state) {
		int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
		TagLib::FileStream stream(fd, true);
		TagLib::FileRef file(&stream, false);
		if (file.isNull() || file.tag() == NULL) {
			state.SkipWithError("TagLib read no tag");
			break;
		}
		std::string artist = file.tag()->artist().to8Bit(true);
		benchmark::DoNotOptimize(artist.data());
	}
}

} // namespace

BENCHMARK(BM_DerivedArtistByDescriptor)->Unit(benchmark::kMicrosecond)
	->UseRealTime()->Arg(kSmallSong)->Arg(kFullSong);
BENCHMARK(BM_DerivedArtist)->Unit(benchmark::kMicrosecond)->UseRealTime()
	->Arg(kSmallSong)->Arg(kFullSong);
BENCHMARK(BM_DerivedArtistFloor)->Unit(benchmark::kMicrosecond)->UseRealTime()
	->Arg(kSmallSong)->Arg(kFullSong);
BENCHMARK(BM_DerivedAllTags)->Unit(benchmark::kMicrosecond)->UseRealTime()
	->Arg(kFullSong);
BENCHMARK(BM_DerivedAllTagsFloor)->Unit(benchmark::kMicrosecond)
	->UseRealTime()->Arg(kFullSong);

int
main(int argc, char** argv)
{
	return bench::RunBenchmarks(argc, argv, {
		{"Audio:Artist of a 3.8 MiB song vs TagLib's FileRef",
			"BM_DerivedArtist/9200/real_time",
			"BM_DerivedArtistFloor/9200/real_time", 1.2, ""},
		{"Audio:Artist of a 3 KiB MP3 vs TagLib's FileRef",
			"BM_DerivedArtist/8/real_time", "BM_DerivedArtistFloor/8/real_time",
			1.2, ""},
		{"(all seven tags vs FileRef, 3.8 MiB song)",
			"BM_DerivedAllTags/9200/real_time",
			"BM_DerivedAllTagsFloor/9200/real_time", 1.2, ""},
		{"(TagLib on a descriptor vs FileRef, 3.8 MiB song)",
			"BM_DerivedArtistByDescriptor/9200/real_time",
			"BM_DerivedArtistFloor/9200/real_time", 1.2, ""},
	});
}
