// Writes Tandrel's sample files into a folder: small media files with real
// embedded tags, a desktop link, an internet shortcut, and a text file that
// carries the extended attributes a download or a Be-style file system would
// give it. Git keeps no extended attributes, so the run command makes the
// samples afresh each time.
//
// Usage: tandrel-make-examples FOLDER

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/xiphcomment.h>

namespace fs = std::filesystem;

namespace {

struct Song {
	const char* fileName;
	const char* artist;
	const char* title;
	const char* album;
	const char* genre;
	unsigned year;
	unsigned track;
};

const Song kMp3Song = {"queen-bohemian-rhapsody.mp3", "Queen", "Bohemian Rhapsody",
	"A Night at the Opera", "Rock", 1975, 11};
const Song kFlacSong = {"nina-simone-feeling-good.flac", "Nina Simone", "Feeling Good",
	"I Put a Spell on You", "Jazz", 1965, 7};

bool
WriteBytes(const fs::path& path, const std::vector<unsigned char>& bytes)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
	return bool(out.flush());
}

// A few silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, mono): enough
// for any player or tag reader to take the file for what it is.
std::vector<unsigned char>
SilentMp3Frames()
{
	const size_t kFrameLength = 417;
	const int kFrames = 8;
	std::vector<unsigned char> bytes(kFrameLength * kFrames, 0);
	for (int frame = 0; frame < kFrames; frame++) {
		unsigned char* header = &bytes[frame * kFrameLength];
		header[0] = 0xFF;
		header[1] = 0xFB;
		header[2] = 0x90;
		header[3] = 0xC0;
	}
	return bytes;
}

// The smallest FLAC stream a tag reader accepts: the marker and a stream
// info block (44.1 kHz, mono, 16 bits, no samples).
std::vector<unsigned char>
EmptyFlacStream()
{
	std::vector<unsigned char> bytes = {'f', 'L', 'a', 'C',
		0x80, 0x00, 0x00, 0x22, // last block, stream info, 34 bytes
		0x10, 0x00, 0x10, 0x00, // block sizes 4096..4096
		0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // frame sizes unknown
		0x0A, 0xC4, 0x40, 0xF0, // 44100 Hz, 1 channel, 16 bits
		0x00, 0x00, 0x00, 0x00}; // no samples
	bytes.resize(bytes.size() + 16, 0); // MD5 of nothing
	return bytes;
}

void
FillTag(TagLib::Tag* tag, const Song& song)
{
	tag->setArtist(TagLib::String(song.artist, TagLib::String::UTF8));
	tag->setTitle(TagLib::String(song.title, TagLib::String::UTF8));
	tag->setAlbum(TagLib::String(song.album, TagLib::String::UTF8));
	tag->setGenre(TagLib::String(song.genre, TagLib::String::UTF8));
	tag->setYear(song.year);
	tag->setTrack(song.track);
	tag->setComment("Sample file of Tandrel");
}

bool
MakeMp3(const fs::path& folder, const Song& song)
{
	fs::path path = folder / song.fileName;
	if (!WriteBytes(path, SilentMp3Frames()))
		return false;
	TagLib::MPEG::File file(path.c_str());
	if (!file.isValid())
		return false;
	FillTag(file.ID3v2Tag(true), song);
	FillTag(file.ID3v1Tag(true), song);
	return file.save();
}

bool
MakeFlac(const fs::path& folder, const Song& song)
{
	fs::path path = folder / song.fileName;
	if (!WriteBytes(path, EmptyFlacStream()))
		return false;
	TagLib::FLAC::File file(path.c_str());
	if (!file.isValid())
		return false;
	FillTag(file.xiphComment(true), song);
	return file.save();
}

bool
WriteText(const fs::path& path, const std::string& text)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out << text;
	return bool(out.flush());
}

// A string attribute as the Be-style file systems store it: with its zero byte.
bool
SetStringAttribute(const fs::path& path, const char* name, const std::string& value)
{
	std::string attribute = std::string("user.") + name;
	if (setxattr(path.c_str(), attribute.c_str(), value.c_str(), value.size() + 1, 0) == 0)
		return true;
	std::fprintf(stderr, "tandrel-make-examples: cannot set %s on %s: %s\n",
		attribute.c_str(), path.c_str(), std::strerror(errno));
	return false;
}

bool
MakeAttributeSamples(const fs::path& folder)
{
	// A download records where it came from (as browsers, wget and curl do).
	fs::path download = folder / "release-notes.txt";
	bool ok = WriteText(download, "Release notes of a downloaded program.\n");
	ok = ok && setxattr(download.c_str(), "user.xdg.origin.url",
		"https://www.debian.org/releases/", strlen("https://www.debian.org/releases/"), 0) == 0;

	// A file whose music attributes were set by hand, Be style.
	fs::path song = folder / "miles-davis-so-what.txt";
	ok = ok && WriteText(song, "Notes on a song, with its artist and title as attributes.\n");
	ok = ok && SetStringAttribute(song, "Audio:Artist", "Miles Davis");
	ok = ok && SetStringAttribute(song, "Audio:Title", "So What");
	return ok;
}

bool
MakeLinkSamples(const fs::path& folder)
{
	bool ok = WriteText(folder / "debian-news.desktop",
		"[Desktop Entry]\n"
		"Type=Link\n"
		"Name=Debian News\n"
		"URL=https://www.debian.org/News/\n");
	ok = ok && WriteText(folder / "wikipedia.url",
		"[InternetShortcut]\n"
		"URL=https://en.wikipedia.org/wiki/Main_Page\n");
	return ok;
}

} // namespace

int
main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: tandrel-make-examples FOLDER\n");
		return 2;
	}
	fs::path folder = argv[1];
	std::error_code error;
	fs::create_directories(folder, error);
	if (error) {
		std::fprintf(stderr, "tandrel-make-examples: cannot create %s: %s\n", folder.c_str(),
			error.message().c_str());
		return 1;
	}

	bool ok = MakeMp3(folder, kMp3Song);
	ok = MakeFlac(folder, kFlacSong) && ok;
	ok = MakeLinkSamples(folder) && ok;
	ok = MakeAttributeSamples(folder) && ok;
	if (!ok) {
		std::fprintf(stderr, "tandrel-make-examples: some samples could not be made in %s"
			" (does its file system keep extended attributes?)\n", folder.c_str());
		return 1;
	}
	for (const auto& entry : fs::directory_iterator(folder))
		std::printf("%s\n", entry.path().c_str());
	return 0;
}
