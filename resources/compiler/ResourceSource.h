// The resource source file: its keys and the shapes of its icon.
//
// A plain value, read once by the resource compiler.
#ifndef RESOURCE_SOURCE_H
#define RESOURCE_SOURCE_H

#include <map>
#include <string>
#include <vector>

struct Color {
	unsigned char red = 0, green = 0, blue = 0, alpha = 0;
	bool IsNone() const { return alpha == 0; }
};

struct Point2 {
	double x = 0, y = 0;
};

struct Shape {
	enum Kind { kPolygon, kCircle, kEllipse, kLine };
	// The sizes a shape is drawn at: the small icon has a drawing of its
	// own where the large one's details would blur.
	enum Sizes { kAllSizes, kLargeSizes, kSmallSize };

	Kind kind = kPolygon;
	Sizes sizes = kAllSizes;
	Color fill;
	Color stroke;
	double strokeWidth = 0;
	std::vector<Point2> points;	// polygon corners, centre, or line ends
	double radiusX = 0, radiusY = 0;
};

class ResourceSource {
public:
	// Reads the file; false with a message naming the line when it is bad.
	bool Read(const std::string& path, std::string* error);

	// The value of key, the "legacy." one first in the older build; empty
	// when neither is there.
	std::string Value(const std::string& key, bool legacy = false) const;
	bool Has(const std::string& key) const;

	const std::vector<Shape>& Shapes() const { return fShapes; }

private:
	bool _ReadShape(Shape::Sizes sizes, const std::string& text,
		std::string* error);

	std::map<std::string, std::string> fValues;
	std::vector<Shape> fShapes;
};

#endif // RESOURCE_SOURCE_H
