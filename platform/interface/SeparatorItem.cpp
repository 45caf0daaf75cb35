#include <SeparatorItem.h>


BSeparatorItem::BSeparatorItem()
	:
	BMenuItem("", NULL)
{
	fIsSeparator = true;
	BMenuItem::SetEnabled(false);
}


BSeparatorItem::~BSeparatorItem()
{
}


void
BSeparatorItem::SetEnabled(bool /*enabled*/)
{
	// A separator cannot be chosen.
}
