// Paints the icon's shapes: into pixels for the fixed sizes, and as SVG.
//
// The shapes are drawn on a 32 by 32 canvas; strokes are centred on their
// outline with round ends and joins, in both outputs. Sizes below
// kSmallSizeLimit draw the small drawing, the others and the SVG the large.
#ifndef ICON_RENDERER_H
#define ICON_RENDERER_H

#include <string>
#include <vector>

#include "ResourceSource.h"

class IconRenderer {
public:
	static constexpr double kCanvasSize = 32;
	static constexpr int kSmallSizeLimit = 24;

	explicit IconRenderer(const std::vector<Shape>& shapes);

	// size by size pixels, 4 bytes each (red, green, blue, alpha; not
	// premultiplied), rows from the top.
	std::vector<unsigned char> Render(int size) const;

	std::string Svg() const;

private:
	struct Sample {
		double red = 0, green = 0, blue = 0, alpha = 0;	// premultiplied
	};

	void _PaintSample(double x, double y, bool small, Sample* sample) const;

	static bool _IsDrawn(const Shape& shape, bool small);

	const std::vector<Shape>& fShapes;
};

#endif // ICON_RENDERER_H
