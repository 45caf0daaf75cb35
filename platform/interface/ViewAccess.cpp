#include "ViewAccess.h"

#include <Box.h>
#include <Control.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <StringView.h>
#include <TextControl.h>

#include <cxxabi.h>
#include <stdlib.h>
#include <string.h>

#include "DisplayLink.h"
#include "DisplayProtocol.h"
#include "ViewInput.h"


namespace BPrivate {


int32
ViewAccess::Token(const BView* view)
{
	return view->fToken;
}


BView*
ViewAccess::FindByToken(const std::vector<BView*>& views, int32 token)
{
	for (BView* view : views) {
		if (view->fToken == token)
			return view;
		if (BView* found = FindByToken(view->fChildren, token))
			return found;
	}
	return NULL;
}


void
ViewAccess::CollectNamed(const std::vector<BView*>& views, const char* name,
	std::vector<BView*>* found)
{
	for (BView* view : views) {
		if (view->Name() != NULL && strcmp(view->Name(), name) == 0)
			found->push_back(view);
		CollectNamed(view->fChildren, name, found);
	}
}


void
ViewAccess::Snapshot(const BView* view, ViewSnapshot* snapshot)
{
	ViewState state;
	view->_FillState(&state);

	snapshot->token = view->fToken;
	snapshot->className = state.className;
	snapshot->name = state.name;
	snapshot->frame = view->fFrame;
	snapshot->resizingMode = view->fResizingMode;
	snapshot->flags = view->fFlags;
	snapshot->high = view->fHighColor;
	snapshot->low = view->fLowColor;
	snapshot->view = view->fViewColor;
	snapshot->font = state.font;
	snapshot->enabled = state.enabled;
	snapshot->hidden = state.hidden;
	snapshot->attached = view->fWindow != NULL;

	switch (state.kind) {
		case ViewKind::kBox:
			if (static_cast<const BBox*>(view)->Label() != NULL)
				snapshot->label = state.label;
			break;
		case ViewKind::kStringView:
			snapshot->text = state.text;
			break;
		case ViewKind::kTextControl:
			snapshot->text = state.text;
			[[fallthrough]];
		case ViewKind::kButton:
		case ViewKind::kCheckBox:
			snapshot->label = state.label;
			snapshot->value = state.value;
			break;
		case ViewKind::kMenuField:
			snapshot->label = state.label;
			snapshot->shownLabel = state.shownLabel;
			for (const MenuItemSpec& item : state.items) {
				snapshot->items.push_back(MenuItemSnapshot{item.label,
					item.marked, item.separator, item.enabled});
			}
			break;
		case ViewKind::kPlain:
			break;
	}

	snapshot->children.clear();
	for (const BView* child : view->fChildren) {
		snapshot->children.emplace_back();
		Snapshot(child, &snapshot->children.back());
	}
}


void
ViewAccess::HandleInput(BView* view, const ViewInput& input)
{
	view->_HandleInput(input);
}


std::string
ViewAccess::_Demangle(const char* name)
{
	int status = 0;
	char* demangled = abi::__cxa_demangle(name, NULL, NULL, &status);
	if (status != 0 || demangled == NULL)
		return name;
	std::string result(demangled);
	free(demangled);
	return result;
}


}	// namespace BPrivate
