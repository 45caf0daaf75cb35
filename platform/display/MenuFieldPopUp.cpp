#include "MenuFieldPopUp.h"

#include "DisplayConversions.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QWheelEvent>
#include <QStylePainter>


namespace BPrivate {


MenuFieldPopUp::MenuFieldPopUp(QWidget* parent)
	:
	QComboBox(parent)
{
	setFocusPolicy(Qt::StrongFocus);
	setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
}


void
MenuFieldPopUp::SetItems(const std::vector<MenuItemSpec>& items)
{
	// Rebuilding would close a menu the user has open: only on a change.
	if (fHasItems && items == fItems)
		return;
	// An open menu whose items keep their places is renamed in place, so
	// that the item the user has highlighted stays the one chosen.
	bool renameOpen = fHasItems && _IsOpen() && _HasSameLayout(items);
	fItems = items;
	fHasItems = true;

	const QSignalBlocker blocker(this);
	if (renameOpen) {
		_Rename();
		return;
	}
	// What the user sees open is no longer the menu: close it rather than
	// let a choice in it land on another item.
	if (_IsOpen())
		hidePopup();
	_Rebuild();
}


bool
MenuFieldPopUp::_IsOpen() const
{
	return view() != nullptr && view()->isVisible();
}


bool
MenuFieldPopUp::_HasSameLayout(const std::vector<MenuItemSpec>& items) const
{
	if (items.size() != fItems.size())
		return false;
	for (size_t i = 0; i < items.size(); i++) {
		if (items[i].separator != fItems[i].separator)
			return false;
	}
	return true;
}


void
MenuFieldPopUp::_Rebuild()
{
	clear();
	int marked = -1;
	for (size_t i = 0; i < fItems.size(); i++) {
		const MenuItemSpec& item = fItems[i];
		int index = count();
		if (item.separator) {
			insertSeparator(index);
			continue;
		}
		addItem(MakeShownLineQString(item.label));
		if (!item.enabled)
			_SetItemEnabled(index, false);
		if (item.marked && marked < 0)
			marked = index;
	}
	setCurrentIndex(marked);
	update();
}


void
MenuFieldPopUp::_Rename()
{
	// The current index and the open list's highlight are left alone: the
	// marks reach the face through the shown label.
	for (size_t i = 0; i < fItems.size(); i++) {
		const MenuItemSpec& item = fItems[i];
		if (item.separator)
			continue;
		int index = (int)i;
		QString label = MakeShownLineQString(item.label);
		if (itemText(index) != label)
			setItemText(index, label);
		_SetItemEnabled(index, item.enabled);
	}
	update();
}


void
MenuFieldPopUp::_SetItemEnabled(int index, bool enabled)
{
	QStandardItemModel* itemModel = qobject_cast<QStandardItemModel*>(model());
	if (itemModel == nullptr)
		return;
	QStandardItem* entry = itemModel->item(index);
	if (entry != nullptr && entry->isEnabled() != enabled)
		entry->setEnabled(enabled);
}


void
MenuFieldPopUp::keyPressEvent(QKeyEvent* event)
{
	// QComboBox's own keys choose items of the closed menu (the arrows,
	// Home, End, a letter): here they only open it.
	switch (event->key()) {
		case Qt::Key_Space:
		case Qt::Key_Return:
		case Qt::Key_Enter:
		case Qt::Key_Up:
		case Qt::Key_Down:
		case Qt::Key_Left:
		case Qt::Key_Right:
		case Qt::Key_F4:
			if ((event->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier))
					== Qt::NoModifier) {
				showPopup();
				event->accept();
				return;
			}
			break;
		default:
			break;
	}
	// Everything else is the window's (Escape, shortcuts); letters do
	// nothing.
	event->ignore();
}


void
MenuFieldPopUp::wheelEvent(QWheelEvent* event)
{
	// Rolling over a closed menu would step through its items, each step a
	// choice: the wheel is left to what lies behind (a view that scrolls).
	event->ignore();
}


void
MenuFieldPopUp::showPopup()
{
	fChoiceOpen = true;
	QComboBox::showPopup();
}


bool
MenuFieldPopUp::TakeChoice()
{
	// Qt may report one press of Return in the open list twice, as the
	// shortcut check and as the key itself: after the first, the menu is
	// closed, and a closed menu chooses nothing.
	const bool choice = fChoiceOpen;
	fChoiceOpen = false;
	return choice;
}


void
MenuFieldPopUp::SetShownLabel(const QString& label)
{
	if (fShownLabel == label)
		return;
	fShownLabel = label;
	update();
}


void
MenuFieldPopUp::paintEvent(QPaintEvent*)
{
	// As QComboBox draws itself, with the kit's label on its face.
	QStylePainter painter(this);
	QStyleOptionComboBox option;
	initStyleOption(&option);
	option.currentText = fShownLabel;
	option.currentIcon = QIcon();
	painter.drawComplexControl(QStyle::CC_ComboBox, option);
	painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}


}	// namespace BPrivate
