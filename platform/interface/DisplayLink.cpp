#include "DisplayLink.h"

#include "WindowAccess.h"

#include <mutex>


namespace BPrivate {


Display&
DisplayLink::Get()
{
	static std::once_flag sSinkInstalled;
	Display& display = Display::Default();
	std::call_once(sSinkInstalled, [&display]() {
		display.SetInputSink(&WindowAccess::HandleDisplayEvent);
	});
	return display;
}


void
DisplayLink::Send(DisplayCommand command)
{
	Get().Send(std::move(command));
}


FrameSpec
DisplayLink::Frame(BRect rect)
{
	FrameSpec frame;
	frame.left = rect.left;
	frame.top = rect.top;
	frame.right = rect.right;
	frame.bottom = rect.bottom;
	return frame;
}


BRect
DisplayLink::Rect(const FrameSpec& frame)
{
	return BRect(frame.left, frame.top, frame.right, frame.bottom);
}


ColorSpec
DisplayLink::Color(rgb_color color)
{
	ColorSpec spec;
	spec.red = color.red;
	spec.green = color.green;
	spec.blue = color.blue;
	spec.alpha = color.alpha;
	return spec;
}


FontSpec
DisplayLink::Font(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	FontSpec spec;
	spec.family = family;
	spec.style = style;
	spec.size = font.Size();
	return spec;
}


}	// namespace BPrivate
