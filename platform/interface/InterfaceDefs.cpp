// The system colours: fixed values, documented in InterfaceDefs.h.

#include <InterfaceDefs.h>


const rgb_color B_TRANSPARENT_COLOR = {77, 77, 77, 0};


namespace {

struct SystemColor {
	color_which		which;
	rgb_color		color;
};

const SystemColor kSystemColors[] = {
	{B_PANEL_BACKGROUND_COLOR, {216, 216, 216, 255}},
	{B_MENU_BACKGROUND_COLOR, {219, 219, 219, 255}},
	{B_WINDOW_TAB_COLOR, {255, 203, 0, 255}},
	{B_KEYBOARD_NAVIGATION_COLOR, {0, 0, 229, 255}},
	{B_DESKTOP_COLOR, {51, 102, 152, 255}},
	{B_MENU_SELECTED_BACKGROUND_COLOR, {168, 168, 168, 255}},
	{B_MENU_ITEM_TEXT_COLOR, {0, 0, 0, 255}},
	{B_MENU_SELECTED_ITEM_TEXT_COLOR, {255, 255, 255, 255}},
	{B_MENU_SELECTED_BORDER_COLOR, {0, 0, 0, 255}},
	{B_PANEL_TEXT_COLOR, {0, 0, 0, 255}},
	{B_DOCUMENT_BACKGROUND_COLOR, {255, 255, 255, 255}},
	{B_DOCUMENT_TEXT_COLOR, {0, 0, 0, 255}},
	{B_CONTROL_BACKGROUND_COLOR, {245, 245, 245, 255}},
	{B_CONTROL_TEXT_COLOR, {0, 0, 0, 255}},
	{B_CONTROL_BORDER_COLOR, {0, 0, 0, 255}},
	{B_CONTROL_HIGHLIGHT_COLOR, {102, 152, 203, 255}},
	{B_NAVIGATION_PULSE_COLOR, {0, 0, 0, 255}},
	{B_SHINE_COLOR, {255, 255, 255, 255}},
	{B_SHADOW_COLOR, {0, 0, 0, 255}},
	{B_TOOLTIP_BACKGROUND_COLOR, {255, 255, 216, 255}},
	{B_TOOLTIP_TEXT_COLOR, {0, 0, 0, 255}},
	{B_WINDOW_TEXT_COLOR, {0, 0, 0, 255}},
	{B_WINDOW_INACTIVE_TAB_COLOR, {232, 232, 232, 255}},
	{B_WINDOW_INACTIVE_TEXT_COLOR, {80, 80, 80, 255}},
	{B_SUCCESS_COLOR, {0, 255, 0, 255}},
	{B_FAILURE_COLOR, {255, 0, 0, 255}},
};

}	// namespace


rgb_color
ui_color(color_which which)
{
	for (const SystemColor& entry : kSystemColors) {
		if (entry.which == which)
			return entry.color;
	}
	return make_color(0, 0, 0, 255);
}
