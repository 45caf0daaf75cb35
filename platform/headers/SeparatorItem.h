/*
 * BSeparatorItem: a line between groups of items in a menu. It has no
 * label, cannot be chosen and is never enabled.
 */
#ifndef _SEPARATOR_ITEM_H
#define _SEPARATOR_ITEM_H

#include <MenuItem.h>


class BSeparatorItem : public BMenuItem {
public:
								BSeparatorItem();
	virtual						~BSeparatorItem();

	// A separator stays disabled.
	virtual	void				SetEnabled(bool enabled);
};


#endif	// _SEPARATOR_ITEM_H
