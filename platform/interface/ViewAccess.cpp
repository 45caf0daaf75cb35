#include "ViewAccess.h"

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Control.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <StringView.h>
#include <TextControl.h>

#include <cxxabi.h>
#include <map>
#include <mutex>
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
	FillState(view, snapshot);
	snapshot->token = view->fToken;
	snapshot->attached = view->fWindow != NULL;

	snapshot->children.clear();
	for (const BView* child : view->fChildren) {
		snapshot->children.emplace_back();
		Snapshot(child, &snapshot->children.back());
	}
}


// The kit class is kept in the view rather than found by casts: the casts
// across the kit's classes cost more than the rest of a view's state, and
// every update of a view needs it.
void
ViewAccess::FillState(const BView* view, ViewState* state)
{
	view->_FillState(state);
	switch (_KitClass(view)) {
		case KitClass::kView:
			break;
		case KitClass::kBox:
			static_cast<const BBox*>(view)->_FillState(state);
			break;
		case KitClass::kStringView:
			static_cast<const BStringView*>(view)->_FillState(state);
			break;
		case KitClass::kMenuField:
			static_cast<const BMenuField*>(view)->_FillState(state);
			break;
		case KitClass::kControl:
			static_cast<const BControl*>(view)->_FillState(state);
			break;
		case KitClass::kButton:
			static_cast<const BControl*>(view)->_FillState(state);
			static_cast<const BButton*>(view)->_FillState(state);
			break;
		case KitClass::kCheckBox:
			static_cast<const BControl*>(view)->_FillState(state);
			static_cast<const BCheckBox*>(view)->_FillState(state);
			break;
		case KitClass::kTextControl:
			static_cast<const BControl*>(view)->_FillState(state);
			static_cast<const BTextControl*>(view)->_FillState(state);
			break;
	}
}


bool
ViewAccess::AdoptsParentColors(const BView* view)
{
	return _KitClass(view) != KitClass::kView;
}


void
ViewAccess::HandleInput(BView* view, const ViewInput& input)
{
	// A plain view, a box or a string view takes no input; nor does a
	// control of a class other than these.
	switch (_KitClass(view)) {
		case KitClass::kButton:
			static_cast<BButton*>(view)->_HandleInput(input);
			break;
		case KitClass::kCheckBox:
			static_cast<BCheckBox*>(view)->_HandleInput(input);
			break;
		case KitClass::kTextControl:
			static_cast<BTextControl*>(view)->_HandleInput(input);
			break;
		case KitClass::kMenuField:
			static_cast<BMenuField*>(view)->_HandleInput(input);
			break;
		case KitClass::kView:
		case KitClass::kBox:
		case KitClass::kStringView:
		case KitClass::kControl:
			break;
	}
}


// Demangling allocates and walks the whole name: each type's name is made
// once and kept (type names live as long as the program).
const std::string&
ViewAccess::_Demangle(const char* name)
{
	static std::mutex lock;
	// Kept past the end of main(): a kit thread may still be updating views.
	static std::map<const char*, std::string>& names
		= *new std::map<const char*, std::string>;
	std::lock_guard<std::mutex> locker(lock);
	auto known = names.find(name);
	if (known != names.end())
		return known->second;
	return names.emplace(name, _DemangleOnce(name)).first->second;
}


std::string
ViewAccess::_DemangleOnce(const char* name)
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
