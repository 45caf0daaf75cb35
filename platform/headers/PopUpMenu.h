/*
 * BPopUpMenu: the menu a menu field pops up; by default in radio mode and
 * with the field's label taken from the marked item. See BMenu.
 */
#ifndef _POP_UP_MENU_H
#define _POP_UP_MENU_H

#include <Menu.h>


class BPopUpMenu : public BMenu {
public:
								BPopUpMenu(const char* name,
									bool radioMode = true,
									bool labelFromMarked = true,
									menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual						~BPopUpMenu();
};


#endif	// _POP_UP_MENU_H
