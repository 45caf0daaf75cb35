#include "DeferredUpdate.h"

#include <View.h>

#include "ModelLock.h"


namespace BPrivate {


namespace {

// Guarded by the model lock.
BView* sHeldView = NULL;
uint32 sHeldFields = 0;

} // namespace


void
DeferredUpdate::Hold(BView* view, uint32 changed)
{
	ModelLocker locker;
	if (sHeldView != view)
		Flush();
	sHeldView = view;
	sHeldFields |= changed;
}


uint32
DeferredUpdate::Release(const BView* view)
{
	ModelLocker locker;
	if (sHeldView != view)
		return 0;
	uint32 fields = sHeldFields;
	sHeldView = NULL;
	sHeldFields = 0;
	return fields;
}


void
DeferredUpdate::Flush()
{
	ModelLocker locker;
	if (sHeldView == NULL)
		return;
	BView* view = sHeldView;
	uint32 fields = Release(view);
	view->_SendUpdate(fields);
}


void
DeferredUpdate::FlushWindow(const BWindow* window)
{
	ModelLocker locker;
	if (sHeldView != NULL && sHeldView->Window() == window)
		Flush();
}


void
DeferredUpdate::FlushView(const BView* view)
{
	ModelLocker locker;
	if (sHeldView == view)
		Flush();
}


}	// namespace BPrivate
