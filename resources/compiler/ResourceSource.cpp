#include "ResourceSource.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string
Trimmed(const std::string& text)
{
	size_t first = text.find_first_not_of(" \t\r");
	if (first == std::string::npos)
		return std::string();
	size_t last = text.find_last_not_of(" \t\r");
	return text.substr(first, last - first + 1);
}


bool
ParseColor(const std::string& text, Color* color)
{
	if (text == "none") {
		*color = Color();
		return true;
	}
	if (text.size() != 7 && text.size() != 9)
		return false;
	if (text[0] != '#')
		return false;
	unsigned values[4] = {0, 0, 0, 255};
	for (size_t i = 0; i * 2 + 1 < text.size(); i++) {
		std::string pair = text.substr(1 + i * 2, 2);
		char* end;
		values[i] = unsigned(strtoul(pair.c_str(), &end, 16));
		if (*end != '\0')
			return false;
	}
	color->red = values[0];
	color->green = values[1];
	color->blue = values[2];
	color->alpha = values[3];
	return true;
}


bool
ParseNumber(const std::string& text, double* value)
{
	char* end;
	*value = strtod(text.c_str(), &end);
	return !text.empty() && *end == '\0';
}


bool
ParsePoint(const std::string& text, Point2* point)
{
	size_t comma = text.find(',');
	return comma != std::string::npos
		&& ParseNumber(text.substr(0, comma), &point->x)
		&& ParseNumber(text.substr(comma + 1), &point->y);
}

} // namespace


bool
ResourceSource::Read(const std::string& path, std::string* error)
{
	std::ifstream file(path);
	if (!file) {
		*error = path + ": cannot be read";
		return false;
	}

	std::string line;
	for (int number = 1; std::getline(file, line); number++) {
		line = Trimmed(line);
		if (line.empty() || line[0] == '#')
			continue;
		size_t space = line.find_first_of(" \t");
		std::string key = line.substr(0, space);
		std::string value = space == std::string::npos
			? std::string() : Trimmed(line.substr(space));

		std::string problem;
		if (key == "shape" || key == "shape.large" || key == "shape.small") {
			Shape::Sizes sizes = key == "shape" ? Shape::kAllSizes
				: key == "shape.large" ? Shape::kLargeSizes : Shape::kSmallSize;
			if (!_ReadShape(sizes, value, &problem)) {
				*error = path + ":" + std::to_string(number) + ": " + problem;
				return false;
			}
		} else if (fValues.count(key) != 0) {
			*error = path + ":" + std::to_string(number) + ": " + key
				+ " given twice";
			return false;
		} else
			fValues[key] = value;
	}
	return true;
}


std::string
ResourceSource::Value(const std::string& key, bool legacy) const
{
	auto found = legacy ? fValues.find("legacy." + key) : fValues.end();
	if (found == fValues.end())
		found = fValues.find(key);
	return found != fValues.end() ? found->second : std::string();
}


bool
ResourceSource::Has(const std::string& key) const
{
	return fValues.count(key) != 0;
}


bool
ResourceSource::_ReadShape(Shape::Sizes sizes, const std::string& text,
	std::string* error)
{
	std::istringstream words(text);
	std::string kind;
	words >> kind;

	Shape shape;
	shape.sizes = sizes;
	std::string fill = "none", stroke, width;
	if (kind == "polygon" || kind == "circle" || kind == "ellipse")
		words >> fill;
	words >> stroke >> width;
	if (!ParseColor(fill, &shape.fill) || !ParseColor(stroke, &shape.stroke)
		|| !ParseNumber(width, &shape.strokeWidth)) {
		*error = "bad colour or width in \"" + text + "\"";
		return false;
	}

	std::vector<std::string> rest;
	for (std::string word; words >> word;)
		rest.push_back(word);

	size_t pointCount = rest.size();
	if (kind == "polygon") {
		shape.kind = Shape::kPolygon;
		if (pointCount < 3) {
			*error = "a polygon needs three corners";
			return false;
		}
	} else if (kind == "line") {
		shape.kind = Shape::kLine;
		if (pointCount != 2) {
			*error = "a line needs two ends";
			return false;
		}
	} else if (kind == "circle" || kind == "ellipse") {
		shape.kind = kind == "circle" ? Shape::kCircle : Shape::kEllipse;
		size_t radii = kind == "circle" ? 1 : 2;
		if (rest.size() != 1 + radii
			|| !ParseNumber(rest[1], &shape.radiusX)
			|| !ParseNumber(rest.back(), &shape.radiusY)) {
			*error = "a " + kind + " needs a centre and its radius";
			return false;
		}
		pointCount = 1;
	} else {
		*error = "unknown shape \"" + kind + "\"";
		return false;
	}

	for (size_t i = 0; i < pointCount; i++) {
		Point2 point;
		if (!ParsePoint(rest[i], &point)) {
			*error = "bad point \"" + rest[i] + "\"";
			return false;
		}
		shape.points.push_back(point);
	}
	fShapes.push_back(shape);
	return true;
}
