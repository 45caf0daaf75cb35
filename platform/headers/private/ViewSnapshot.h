/*
 * Snapshots of windows and view trees, as the scripting driver reports
 * them: plain copies of the interface kit's model, taken under its model
 * lock (never the looper lock), owned by whoever asked for them.
 */
#ifndef _VIEW_SNAPSHOT_H
#define _VIEW_SNAPSHOT_H

#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

#include <optional>
#include <string>
#include <vector>

#include "../../display/DisplayProtocol.h"


namespace BPrivate {


struct MenuItemSnapshot {
	std::string		label;
	bool			marked = false;
	bool			separator = false;
	bool			enabled = true;
};

// One view and its subtree. label is set for boxes with a label, buttons,
// checkboxes, text controls and menu fields; text for string views and
// text controls; value for controls (buttons, checkboxes, text controls);
// items and shownLabel for menu fields. enabled is false only for a
// disabled control or menu field.
struct ViewSnapshot {
	int32			token = 0;
	std::string		className;		// the view's class, "BButton", "KOVSView"
	std::string		name;
	BRect			frame;			// in the parent's coordinates
	uint32			resizingMode = 0;
	uint32			flags = 0;
	rgb_color		high = {0, 0, 0, 255};
	rgb_color		low = {255, 255, 255, 255};
	rgb_color		view = {255, 255, 255, 255};
	FontSpec		font;
	std::optional<std::string> label;
	std::optional<std::string> text;
	std::optional<int32> value;
	bool			enabled = true;
	bool			hidden = false;
	bool			attached = false;	// in a window's tree
	std::vector<MenuItemSnapshot> items;
	std::optional<std::string> shownLabel;
	std::vector<ViewSnapshot> children;
};

struct WindowSnapshot {
	int32			token = 0;
	std::string		title;
	BRect			frame;			// content area, screen coordinates
	bool			shown = false;
	bool			isAlert = false;
	std::string		text;			// an alert's text
	std::vector<std::string> buttons;	// an alert's button labels
};


}	// namespace BPrivate


#endif	// _VIEW_SNAPSHOT_H
