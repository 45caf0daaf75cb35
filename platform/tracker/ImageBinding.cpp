#include "ImageBinding.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>


namespace BPrivate {


namespace {


// No real image has more program headers, nor a dynamic section larger.
const size_t kMaxProgramHeaders = 4096;
const size_t kMaxDynamicBytes = 1 << 20;


class FileCloser {
public:
	explicit FileCloser(int fd) : fFD(fd) {}
	~FileCloser() { if (fFD >= 0) close(fFD); }
private:
	int fFD;
};


bool
ReadExactly(int fd, void* buffer, size_t size, off_t offset)
{
	char* bytes = static_cast<char*>(buffer);
	while (size > 0) {
		ssize_t read = pread(fd, bytes, size, offset);
		if (read <= 0)
			return false;
		bytes += read;
		size -= (size_t)read;
		offset += read;
	}
	return true;
}


// The header of an image of this process's own class and byte order.
bool
ReadNativeHeader(int fd, ElfW(Ehdr)* header)
{
	if (!ReadExactly(fd, header, sizeof(*header), 0))
		return false;
	static const unsigned char kNative[] = {ELFMAG0, ELFMAG1, ELFMAG2,
		ELFMAG3,
#if __ELF_NATIVE_CLASS == 64
		ELFCLASS64,
#else
		ELFCLASS32,
#endif
#if __BYTE_ORDER == __LITTLE_ENDIAN
		ELFDATA2LSB
#else
		ELFDATA2MSB
#endif
	};
	return memcmp(header->e_ident, kNative, sizeof(kNative)) == 0
		&& header->e_phentsize == sizeof(ElfW(Phdr))
		&& header->e_phnum > 0 && header->e_phnum <= kMaxProgramHeaders;
}


bool
FindDynamicSegment(int fd, const ElfW(Ehdr)& header, ElfW(Phdr)* dynamic)
{
	std::vector<ElfW(Phdr)> segments(header.e_phnum);
	if (!ReadExactly(fd, segments.data(),
			segments.size() * sizeof(ElfW(Phdr)), (off_t)header.e_phoff))
		return false;
	for (const ElfW(Phdr)& segment : segments) {
		if (segment.p_type == PT_DYNAMIC) {
			*dynamic = segment;
			return segment.p_filesz <= kMaxDynamicBytes;
		}
	}
	return false;
}


bool
AsksForBindNow(const std::vector<ElfW(Dyn)>& entries)
{
	for (const ElfW(Dyn)& entry : entries) {
		if (entry.d_tag == DT_NULL)
			break;
		if (entry.d_tag == DT_BIND_NOW
			|| (entry.d_tag == DT_FLAGS && (entry.d_un.d_val & DF_BIND_NOW))
			|| (entry.d_tag == DT_FLAGS_1
				&& (entry.d_un.d_val & DF_1_NOW)))
			return true;
	}
	return false;
}


}	// namespace


bool
ImageBindsAtLoad(const char* path)
{
	// Never waits on a pipe or a device: only a regular file is read.
	int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
	if (fd < 0)
		return false;
	FileCloser closer(fd);
	struct stat info;
	if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
		return false;

	ElfW(Ehdr) header;
	ElfW(Phdr) dynamic;
	if (!ReadNativeHeader(fd, &header)
		|| !FindDynamicSegment(fd, header, &dynamic))
		return false;
	std::vector<ElfW(Dyn)> entries(dynamic.p_filesz / sizeof(ElfW(Dyn)));
	if (!ReadExactly(fd, entries.data(), entries.size() * sizeof(ElfW(Dyn)),
			(off_t)dynamic.p_offset))
		return false;
	return AsksForBindNow(entries);
}


}	// namespace BPrivate
