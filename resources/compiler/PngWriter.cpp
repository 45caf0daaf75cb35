#include "PngWriter.h"

#include <cstdint>

namespace {

uint32_t
Crc32(const std::string& bytes)
{
	static uint32_t table[256];
	static bool tableReady = false;
	if (!tableReady) {
		for (uint32_t n = 0; n < 256; n++) {
			uint32_t c = n;
			for (int k = 0; k < 8; k++)
				c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
			table[n] = c;
		}
		tableReady = true;
	}
	uint32_t crc = 0xffffffffu;
	for (unsigned char byte : bytes)
		crc = table[(crc ^ byte) & 0xff] ^ (crc >> 8);
	return crc ^ 0xffffffffu;
}


uint32_t
Adler32(const std::string& bytes)
{
	uint32_t a = 1, b = 0;
	for (unsigned char byte : bytes) {
		a = (a + byte) % 65521;
		b = (b + a) % 65521;
	}
	return b << 16 | a;
}


void
AppendBigEndian(std::string* out, uint32_t value)
{
	for (int shift = 24; shift >= 0; shift -= 8)
		*out += char((value >> shift) & 0xff);
}


void
AppendChunk(std::string* png, const char* type, const std::string& data)
{
	AppendBigEndian(png, uint32_t(data.size()));
	std::string typed = std::string(type, 4) + data;
	*png += typed;
	AppendBigEndian(png, Crc32(typed));
}


std::string
StoredZlibStream(const std::string& raw)
{
	const size_t kMaxBlock = 65535;
	std::string stream = "\x78\x01";
	size_t offset = 0;
	do {
		size_t length = raw.size() - offset < kMaxBlock
			? raw.size() - offset : kMaxBlock;
		bool last = offset + length == raw.size();
		stream += char(last ? 1 : 0);
		stream += char(length & 0xff);
		stream += char(length >> 8);
		stream += char(~length & 0xff);
		stream += char((~length >> 8) & 0xff);
		stream.append(raw, offset, length);
		offset += length;
	} while (offset < raw.size());
	AppendBigEndian(&stream, Adler32(raw));
	return stream;
}

} // namespace


std::string
EncodePng(int width, int height, const std::vector<unsigned char>& pixels)
{
	std::string header;
	AppendBigEndian(&header, uint32_t(width));
	AppendBigEndian(&header, uint32_t(height));
	header += "\x08\x06";		// 8 bits, RGBA
	header += std::string(3, '\0');	// deflate, adaptive filters, no interlace

	std::string raw;
	for (int row = 0; row < height; row++) {
		raw += '\0';	// no filter
		raw.append(reinterpret_cast<const char*>(&pixels[size_t(row) * width * 4]),
			size_t(width) * 4);
	}

	std::string png = "\x89PNG\r\n\x1a\n";
	AppendChunk(&png, "IHDR", header);
	AppendChunk(&png, "IDAT", StoredZlibStream(raw));
	AppendChunk(&png, "IEND", std::string());
	return png;
}
