/*
 * MenuFieldPopUp: the pop-up part of a menu field.
 *
 * A combo box whose items are the menu's items (separators included, so
 * that an item's index is the one BMenu::ItemAt counts) and whose face
 * shows the label the kit chose (the marked item's, or the menu's name),
 * not whatever item Qt last selected. Lives on the display thread, as a
 * child of its ViewWidget.
 */
#ifndef _MENU_FIELD_POP_UP_H
#define _MENU_FIELD_POP_UP_H

#include "DisplayProtocol.h"

#include <QComboBox>


namespace BPrivate {


class MenuFieldPopUp : public QComboBox {
public:
								MenuFieldPopUp(QWidget* parent);

			void				SetItems(const std::vector<MenuItemSpec>& items);
			void				SetShownLabel(const QString& label);
			QString				ShownLabel() const { return fShownLabel; }

protected:
	virtual	void				paintEvent(QPaintEvent* event) override;

private:
			QString				fShownLabel;
			std::vector<MenuItemSpec> fItems;
			bool				fHasItems = false;
};


}	// namespace BPrivate


#endif	// _MENU_FIELD_POP_UP_H
