/*
 * BRect: an axis-aligned rectangle given by its four edges.
 *
 * Edges are inclusive, as the platform counts them: (0, 0, 99, 19) covers
 * 100 by 20 pixels, and Width() is right - left (99). A rectangle is valid
 * when left <= right and top <= bottom; BRect() is the invalid rectangle
 * (0, 0, -1, -1). A plain value: copy it freely; no thread owns it.
 */
#ifndef _RECT_H
#define _RECT_H

#include <Point.h>
#include <SupportDefs.h>


class BRect {
public:
			float				left;
			float				top;
			float				right;
			float				bottom;

								BRect();
								BRect(float left, float top, float right,
									float bottom);
								BRect(BPoint leftTop, BPoint rightBottom);
								BRect(float side);

			void				Set(float left, float top, float right,
									float bottom);
			void				PrintToStream() const;

			BPoint				LeftTop() const;
			BPoint				RightBottom() const;
			BPoint				LeftBottom() const;
			BPoint				RightTop() const;
			void				SetLeftTop(BPoint point);
			void				SetRightBottom(BPoint point);

	// Moves the edges inwards by dx and dy (outwards when negative).
			void				InsetBy(float dx, float dy);
			void				InsetBy(BPoint delta);
			BRect&				InsetBySelf(float dx, float dy);
			BRect				InsetByCopy(float dx, float dy) const;

	// Moves the rectangle by dx and dy, keeping its size.
			void				OffsetBy(float dx, float dy);
			void				OffsetBy(BPoint delta);
			BRect&				OffsetBySelf(float dx, float dy);
			BRect				OffsetByCopy(float dx, float dy) const;

	// Moves the rectangle so that its left-top corner is at (x, y).
			void				OffsetTo(float x, float y);
			void				OffsetTo(BPoint point);
			BRect&				OffsetToSelf(float x, float y);
			BRect				OffsetToCopy(float x, float y) const;

			float				Width() const;
			int32				IntegerWidth() const;
			float				Height() const;
			int32				IntegerHeight() const;
			bool				IsValid() const;

			bool				Intersects(BRect other) const;
			bool				Contains(BPoint point) const;
			bool				Contains(BRect other) const;

	// Intersection and union; the intersection of disjoint rectangles is
	// invalid.
			BRect				operator&(BRect other) const;
			BRect				operator|(BRect other) const;
			bool				operator==(BRect other) const;
			bool				operator!=(BRect other) const;
};


#endif	// _RECT_H
