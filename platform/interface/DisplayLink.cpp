#include "DisplayLink.h"

#include "DeferredUpdate.h"
#include "ModelLock.h"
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


namespace {

// Guarded by the model lock.
std::function<void(const DisplayCommand&)> sCommandObserver;

} // namespace


void
DisplayLink::Send(DisplayCommand command)
{
	// A held update came first.
	ModelLocker locker;
	DeferredUpdate::Flush();
	if (sCommandObserver)
		sCommandObserver(command);
	Get().Send(std::move(command));
}


void
DisplayLink::SetCommandObserver(
	std::function<void(const DisplayCommand&)> observer)
{
	ModelLocker locker;
	sCommandObserver = std::move(observer);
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
	ColorSpec result;
	result.red = color.red;
	result.green = color.green;
	result.blue = color.blue;
	result.alpha = color.alpha;
	return result;
}


FontSpec
DisplayLink::Font(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	FontSpec result;
	result.family = family;
	result.style = style;
	result.size = font.Size();
	return result;
}


}	// namespace BPrivate
