#include "IconRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Each pixel is the mean of kSubsamples by kSubsamples points.
const int kSubsamples = 8;


double
DistanceToSegment(double x, double y, const Point2& a, const Point2& b)
{
	double dx = b.x - a.x, dy = b.y - a.y;
	double lengthSquared = dx * dx + dy * dy;
	double t = lengthSquared > 0
		? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / lengthSquared, 0.0, 1.0)
		: 0.0;
	return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}


bool
InsidePolygon(double x, double y, const std::vector<Point2>& corners)
{
	bool inside = false;
	for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
		const Point2& a = corners[i];
		const Point2& b = corners[j];
		if ((a.y > y) != (b.y > y)
			&& x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
			inside = !inside;
	}
	return inside;
}


double
DistanceToPolygonOutline(double x, double y, const std::vector<Point2>& corners)
{
	double nearest = INFINITY;
	for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
		nearest = std::min(nearest, DistanceToSegment(x, y, corners[j], corners[i]));
	return nearest;
}


// How far (x, y) lies outside the ellipse (negative inside), to first order.
double
EllipseDistance(double x, double y, const Shape& shape)
{
	double u = (x - shape.points[0].x) / shape.radiusX;
	double v = (y - shape.points[0].y) / shape.radiusY;
	double level = std::hypot(u, v);
	if (level == 0)
		return -std::min(shape.radiusX, shape.radiusY);
	double gradient = std::hypot(u / shape.radiusX, v / shape.radiusY) / level;
	return (level - 1) / gradient;
}


void
PaintOver(const Color& color, double* red, double* green, double* blue,
	double* alpha)
{
	double a = color.alpha / 255.0;
	*red = color.red / 255.0 * a + *red * (1 - a);
	*green = color.green / 255.0 * a + *green * (1 - a);
	*blue = color.blue / 255.0 * a + *blue * (1 - a);
	*alpha = a + *alpha * (1 - a);
}


std::string
SvgColor(const Color& color)
{
	if (color.IsNone())
		return "none";
	char text[8];
	snprintf(text, sizeof(text), "#%02x%02x%02x", color.red, color.green,
		color.blue);
	return text;
}


std::string
SvgNumber(double value)
{
	char text[32];
	snprintf(text, sizeof(text), "%g", value);
	return text;
}


std::string
SvgPaint(const Shape& shape)
{
	std::string paint = " fill=\"" + SvgColor(shape.fill) + "\"";
	if (!shape.fill.IsNone() && shape.fill.alpha != 255)
		paint += " fill-opacity=\"" + SvgNumber(shape.fill.alpha / 255.0) + "\"";
	paint += " stroke=\"" + SvgColor(shape.stroke) + "\"";
	if (!shape.stroke.IsNone()) {
		paint += " stroke-width=\"" + SvgNumber(shape.strokeWidth) + "\"";
		if (shape.stroke.alpha != 255) {
			paint += " stroke-opacity=\""
				+ SvgNumber(shape.stroke.alpha / 255.0) + "\"";
		}
	}
	return paint;
}

} // namespace


IconRenderer::IconRenderer(const std::vector<Shape>& shapes)
	:
	fShapes(shapes)
{
}


bool
IconRenderer::_IsDrawn(const Shape& shape, bool small)
{
	return shape.sizes == Shape::kAllSizes
		|| shape.sizes == (small ? Shape::kSmallSize : Shape::kLargeSizes);
}


void
IconRenderer::_PaintSample(double x, double y, bool small,
	Sample* sample) const
{
	for (const Shape& shape : fShapes) {
		if (!_IsDrawn(shape, small))
			continue;
		bool inside = false;
		double outlineDistance = 0;
		switch (shape.kind) {
			case Shape::kPolygon:
				inside = InsidePolygon(x, y, shape.points);
				outlineDistance = DistanceToPolygonOutline(x, y, shape.points);
				break;
			case Shape::kCircle:
			case Shape::kEllipse:
			{
				double distance = EllipseDistance(x, y, shape);
				inside = distance <= 0;
				outlineDistance = std::fabs(distance);
				break;
			}
			case Shape::kLine:
				outlineDistance = DistanceToSegment(x, y, shape.points[0],
					shape.points[1]);
				break;
		}

		if (inside && !shape.fill.IsNone()) {
			PaintOver(shape.fill, &sample->red, &sample->green, &sample->blue,
				&sample->alpha);
		}
		if (!shape.stroke.IsNone() && shape.strokeWidth > 0
			&& outlineDistance <= shape.strokeWidth / 2) {
			PaintOver(shape.stroke, &sample->red, &sample->green,
				&sample->blue, &sample->alpha);
		}
	}
}


std::vector<unsigned char>
IconRenderer::Render(int size) const
{
	double scale = size / kCanvasSize;
	bool small = size < kSmallSizeLimit;
	std::vector<unsigned char> pixels(size_t(size) * size * 4);
	for (int row = 0; row < size; row++) {
		for (int column = 0; column < size; column++) {
			Sample sum;
			for (int i = 0; i < kSubsamples; i++) {
				for (int j = 0; j < kSubsamples; j++) {
					Sample sample;
					double x = (column + (j + 0.5) / kSubsamples) / scale;
					double y = (row + (i + 0.5) / kSubsamples) / scale;
					_PaintSample(x, y, small, &sample);
					sum.red += sample.red;
					sum.green += sample.green;
					sum.blue += sample.blue;
					sum.alpha += sample.alpha;
				}
			}
			double count = kSubsamples * kSubsamples;
			unsigned char* pixel = &pixels[(size_t(row) * size + column) * 4];
			double alpha = sum.alpha / count;
			auto channel = [&](double premultiplied) {
				return alpha > 0
					? (unsigned char)std::lround(
						std::clamp(premultiplied / count / alpha, 0.0, 1.0) * 255)
					: (unsigned char)0;
			};
			pixel[0] = channel(sum.red);
			pixel[1] = channel(sum.green);
			pixel[2] = channel(sum.blue);
			pixel[3] = (unsigned char)std::lround(alpha * 255);
		}
	}
	return pixels;
}


std::string
IconRenderer::Svg() const
{
	std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
		"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\""
		" viewBox=\"0 0 32 32\">\n"
		"<g stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
	for (const Shape& shape : fShapes) {
		if (!_IsDrawn(shape, false))
			continue;
		switch (shape.kind) {
			case Shape::kPolygon:
			{
				std::string points;
				for (const Point2& point : shape.points) {
					if (!points.empty())
						points += ' ';
					points += SvgNumber(point.x) + "," + SvgNumber(point.y);
				}
				svg += "<polygon points=\"" + points + "\"" + SvgPaint(shape)
					+ "/>\n";
				break;
			}
			case Shape::kCircle:
				svg += "<circle cx=\"" + SvgNumber(shape.points[0].x)
					+ "\" cy=\"" + SvgNumber(shape.points[0].y) + "\" r=\""
					+ SvgNumber(shape.radiusX) + "\"" + SvgPaint(shape) + "/>\n";
				break;
			case Shape::kEllipse:
				svg += "<ellipse cx=\"" + SvgNumber(shape.points[0].x)
					+ "\" cy=\"" + SvgNumber(shape.points[0].y) + "\" rx=\""
					+ SvgNumber(shape.radiusX) + "\" ry=\""
					+ SvgNumber(shape.radiusY) + "\"" + SvgPaint(shape) + "/>\n";
				break;
			case Shape::kLine:
				svg += "<line x1=\"" + SvgNumber(shape.points[0].x)
					+ "\" y1=\"" + SvgNumber(shape.points[0].y) + "\" x2=\""
					+ SvgNumber(shape.points[1].x) + "\" y2=\""
					+ SvgNumber(shape.points[1].y) + "\"" + SvgPaint(shape)
					+ "/>\n";
				break;
		}
	}
	svg += "</g>\n</svg>\n";
	return svg;
}
