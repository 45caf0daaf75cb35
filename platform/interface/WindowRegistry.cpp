#include <WindowRegistry.h>

#include <Alert.h>
#include <AppDefs.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <SeparatorItem.h>
#include <TextControl.h>
#include <Window.h>

#include <string.h>

#include "ModelLock.h"
#include "ViewAccess.h"
#include "ViewInput.h"
#include "WindowAccess.h"


namespace BPrivate {


// The window whose queue takes input: one that exists, is not an alert and
// whose thread runs. Model lock held.
static status_t
FindInputWindow(int32 token, BWindow** window)
{
	*window = WindowAccess::Find(token);
	if (*window == NULL || WindowAccess::AsAlert(*window) != NULL
		|| !WindowAccess::IsRunning(*window)) {
		return B_BAD_VALUE;
	}
	return B_OK;
}


// The index-th view named name in the window's tree. Model lock held.
static status_t
FindNamedView(int32 windowToken, const char* name, int32 index,
	BWindow** window, BView** view)
{
	status_t status = FindInputWindow(windowToken, window);
	if (status != B_OK)
		return status;
	if (name == NULL)
		return B_BAD_VALUE;
	std::vector<BView*> found;
	ViewAccess::CollectNamed(WindowAccess::Views(*window), name, &found);
	if (found.empty())
		return B_NAME_NOT_FOUND;
	if (index < 0 || index >= (int32)found.size())
		return B_BAD_INDEX;
	*view = found[index];
	return B_OK;
}


// Input of kind for view.
static ViewInput
InputFor(ViewInput::Kind kind, BView* view)
{
	ViewInput input;
	input.kind = kind;
	input.view = ViewAccess::Token(view);
	return input;
}


std::vector<WindowSnapshot>
WindowRegistry::Windows()
{
	ModelLocker locker;
	std::vector<WindowSnapshot> snapshots;
	for (const BWindow* window : WindowAccess::Windows()) {
		snapshots.emplace_back();
		WindowAccess::Snapshot(window, &snapshots.back());
	}
	return snapshots;
}


status_t
WindowRegistry::Tree(int32 windowToken, ViewSnapshot* root)
{
	if (root == NULL)
		return B_BAD_VALUE;
	ModelLocker locker;
	const BWindow* window = WindowAccess::Find(windowToken);
	if (window == NULL)
		return B_BAD_VALUE;
	WindowAccess::Tree(window, root);
	return B_OK;
}


status_t
WindowRegistry::Click(int32 windowToken, const char* name, int32 index)
{
	ModelLocker locker;
	BWindow* window;
	BView* view;
	status_t status = FindNamedView(windowToken, name, index, &window, &view);
	if (status != B_OK)
		return status;

	return WindowAccess::PostInput(window, InputFor(ViewInput::kClick, view));
}


status_t
WindowRegistry::SetText(int32 windowToken, const char* name, int32 index,
	const char* text, bool commit)
{
	ModelLocker locker;
	BWindow* window;
	BView* view;
	status_t status = FindNamedView(windowToken, name, index, &window, &view);
	if (status != B_OK)
		return status;
	if (text == NULL || dynamic_cast<BTextControl*>(view) == NULL)
		return B_BAD_VALUE;

	ViewInput input = InputFor(
		commit ? ViewInput::kTextCommitted : ViewInput::kTextEdited, view);
	input.text = text;
	return WindowAccess::PostInput(window, input);
}


status_t
WindowRegistry::Choose(int32 windowToken, const char* name, int32 index,
	const char* itemLabel, int32 itemIndex)
{
	ModelLocker locker;
	BWindow* window;
	BView* view;
	status_t status = FindNamedView(windowToken, name, index, &window, &view);
	if (status != B_OK)
		return status;
	BMenuField* field = dynamic_cast<BMenuField*>(view);
	if (field == NULL || field->Menu() == NULL)
		return B_BAD_VALUE;

	BMenu* menu = field->Menu();
	if (itemLabel != NULL) {
		itemIndex = -1;
		for (int32 i = 0; i < menu->CountItems(); i++) {
			BMenuItem* item = menu->ItemAt(i);
			if (dynamic_cast<BSeparatorItem*>(item) == NULL
				&& strcmp(item->Label(), itemLabel) == 0) {
				itemIndex = i;
				break;
			}
		}
		if (itemIndex < 0)
			return B_NAME_NOT_FOUND;
	}
	BMenuItem* item = menu->ItemAt(itemIndex);
	if (item == NULL)
		return B_BAD_INDEX;
	if (dynamic_cast<BSeparatorItem*>(item) != NULL || !item->IsEnabled())
		return B_BAD_VALUE;

	ViewInput input = InputFor(ViewInput::kMenuChosen, view);
	input.index = itemIndex;
	return WindowAccess::PostInput(window, input);
}


status_t
WindowRegistry::PressAlertButton(int32 windowToken, int32 button)
{
	ModelLocker locker;
	BWindow* window = WindowAccess::Find(windowToken);
	BAlert* alert = window != NULL ? WindowAccess::AsAlert(window) : NULL;
	if (alert == NULL)
		return B_BAD_VALUE;
	if (button < 0 || button >= WindowAccess::CountAlertButtons(alert))
		return B_BAD_INDEX;
	return WindowAccess::PressAlert(alert, button) ? B_OK : B_BAD_VALUE;
}


status_t
WindowRegistry::Close(int32 windowToken)
{
	ModelLocker locker;
	BWindow* window = WindowAccess::Find(windowToken);
	if (window == NULL)
		return B_BAD_VALUE;
	if (BAlert* alert = WindowAccess::AsAlert(window)) {
		int32 last = WindowAccess::CountAlertButtons(alert) - 1;
		return WindowAccess::PressAlert(alert, last) ? B_OK : B_BAD_VALUE;
	}
	if (!WindowAccess::IsRunning(window))
		return B_BAD_VALUE;
	return window->PostMessage(B_QUIT_REQUESTED);
}


}	// namespace BPrivate
