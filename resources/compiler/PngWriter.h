// Encodes RGBA pixels as a PNG file: 8 bits per channel, no interlace, the
// image data in stored (uncompressed) deflate blocks, which every reader
// takes and which keep the writer small.
#ifndef PNG_WRITER_H
#define PNG_WRITER_H

#include <string>
#include <vector>

// pixels: width * height * 4 bytes, rows from the top.
std::string EncodePng(int width, int height,
	const std::vector<unsigned char>& pixels);

#endif // PNG_WRITER_H
