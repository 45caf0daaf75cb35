#include <MenuField.h>

#include <Menu.h>
#include <MenuItem.h>
#include <SeparatorItem.h>

#include "DisplayProtocol.h"
#include "ModelLock.h"
#include "ViewAccess.h"
#include "ViewInput.h"


using BPrivate::ModelLocker;


BMenuField::BMenuField(BRect frame, const char* name, const char* label,
	BMenu* menu, uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fMenu(menu),
	fShownItem("", NULL),
	fLabel(label != NULL ? label : ""),
	fAlignment(B_ALIGN_LEFT),
	// As for a text control: the label takes the left half until told
	// otherwise.
	fDivider(label != NULL && label[0] != '\0' ? frame.Width() / 2 : 0),
	fEnabled(true)
{
	BPrivate::ViewAccess::SetKitClass(this, BPrivate::KitClass::kMenuField);
	ModelLocker locker;
	if (fMenu != NULL) {
		// A menu shown by another field moves here.
		if (fMenu->fField != NULL)
			fMenu->fField->fMenu = NULL;
		fMenu->fField = this;
	}
	_UpdateShownLabel();
}


BMenuField::~BMenuField()
{
	BMenu* menu;
	{
		ModelLocker locker;
		menu = fMenu;
		fMenu = NULL;
		if (menu != NULL)
			menu->fField = NULL;
	}
	delete menu;
}


BMenu*
BMenuField::Menu() const
{
	ModelLocker locker;
	return fMenu;
}


BMenuItem*
BMenuField::MenuItem() const
{
	return const_cast<BMenuItem*>(&fShownItem);
}


void
BMenuField::SetLabel(const char* label)
{
	ModelLocker locker;
	fLabel = label != NULL ? label : "";
	_ViewChanged(BPrivate::kViewFieldLabel);
}


const char*
BMenuField::Label() const
{
	ModelLocker locker;
	return fLabel.c_str();
}


void
BMenuField::SetEnabled(bool on)
{
	ModelLocker locker;
	fEnabled = on;
	_ViewChanged(BPrivate::kViewFieldEnabled);
}


void
BMenuField::SetAlignment(alignment label)
{
	ModelLocker locker;
	fAlignment = label;
	_ViewChanged(BPrivate::kViewFieldAlignment);
}


alignment
BMenuField::Alignment() const
{
	ModelLocker locker;
	return fAlignment;
}


void
BMenuField::SetDivider(float position)
{
	ModelLocker locker;
	fDivider = position;
	_ViewChanged(BPrivate::kViewFieldDivider);
}


float
BMenuField::Divider() const
{
	ModelLocker locker;
	return fDivider;
}



void
BMenuField::_FillState(BPrivate::ViewState* state) const
{
	state->kind = BPrivate::ViewKind::kMenuField;
	state->label = fLabel;
	state->alignment = fAlignment;
	state->divider = fDivider;
	state->enabled = fEnabled;
	state->shownLabel = fShownItem.Label();
	state->items.clear();
	if (fMenu == NULL)
		return;
	for (int32 i = 0; i < fMenu->CountItems(); i++) {
		const BMenuItem* item = fMenu->ItemAt(i);
		BPrivate::MenuItemSpec entry;
		entry.label = item->Label();
		entry.marked = item->IsMarked();
		entry.separator = dynamic_cast<const BSeparatorItem*>(item) != NULL;
		entry.enabled = item->IsEnabled();
		state->items.push_back(entry);
	}
}


void
BMenuField::_HandleInput(const BPrivate::ViewInput& input)
{
	if (input.kind != BPrivate::ViewInput::kMenuChosen)
		return;

	BMenuItem* item = NULL;
	{
		ModelLocker locker;
		if (fEnabled && fMenu != NULL && fMenu->IsEnabled())
			item = fMenu->ItemAt(input.index);
		if (item != NULL && (dynamic_cast<BSeparatorItem*>(item) != NULL
				|| !item->IsEnabled())) {
			item = NULL;
		}
		if (item != NULL && fMenu->IsRadioMode())
			item->SetMarked(true);
		else {
			// Nothing is marked by this choice: the display shows the
			// model's label again.
			_ViewChanged(BPrivate::kViewFieldShownLabel
				| BPrivate::kViewFieldItems);
		}
	}
	if (item != NULL)
		item->Invoke();
}


void
BMenuField::_MenuChanged(bool marksChanged)
{
	// Finding the mark takes a walk over the items: only when it may have
	// moved, so that filling a menu stays linear.
	if (marksChanged)
		_UpdateShownLabel();
	_ViewChanged(BPrivate::kViewFieldItems | BPrivate::kViewFieldShownLabel);
}


void
BMenuField::_UpdateShownLabel()
{
	const char* shown = "";
	BMenuItem* marked = fMenu != NULL ? fMenu->FindMarked() : NULL;
	if (fMenu != NULL && fMenu->IsLabelFromMarked() && marked != NULL)
		shown = marked->Label();
	else if (fMenu != NULL && fMenu->Name() != NULL)
		shown = fMenu->Name();
	fShownItem.SetLabel(shown);
}
