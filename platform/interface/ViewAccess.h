/*
 * ViewAccess: what the kit's own code (windows, the registry) needs of a
 * view's private side, and the bridge between a view and the display.
 *
 * The bridge is here rather than in virtual hooks of BView, so that the
 * kit's public classes keep it out of what a subclass can override: the
 * state of a view is what BView fills plus what each kit class it is adds
 * (a BCheckBox is a BControl is a BView), and input goes to the kit class
 * that takes it. Every call expects the model lock held, unless it says
 * otherwise.
 */
#ifndef _VIEW_ACCESS_H
#define _VIEW_ACCESS_H

#include <View.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "ViewSnapshot.h"


namespace BPrivate {


struct ViewInput;
struct ViewState;


// Which of the kit's classes a view is: each kit class's constructor sets
// its own, so a view ends as the most derived of them (a BButton is built
// as a BControl first). A subclass of the program's keeps its kit class's.
enum class KitClass : uint8 {
	kView = 0,
	kBox,
	kStringView,
	kMenuField,
	kControl,
	kButton,
	kCheckBox,
	kTextControl
};


class ViewAccess {
public:
	static	void				SetKitClass(BView* view, KitClass kitClass)
									{ view->fKitClass = uint8(kitClass); }
	static	int32				Token(const BView* view);
	// The view with token among views and their subtrees, or NULL.
	static	BView*				FindByToken(const std::vector<BView*>& views,
									int32 token);
	// Appends views and their subtrees named name, depth first.
	static	void				CollectNamed(const std::vector<BView*>& views,
									const char* name,
									std::vector<BView*>* found);
	static	void				Snapshot(const BView* view,
									ViewSnapshot* snapshot);
	// The view's display state, all fields.
	static	void				FillState(const BView* view, ViewState* state);
	// True for the kit's views that take their parent's colours when added
	// to it (boxes, string views, controls, menu fields).
	static	bool				AdoptsParentColors(const BView* view);
	// The demangled class name of object ("BButton", "KOVSView").
	template<typename T>
	static	std::string			ClassName(const T& object)
									{ return _Demangle(typeid(object).name()); }

	// Hands input to the kit class that takes it; other views ignore it
	// (window thread, model lock NOT held).
	static	void				HandleInput(BView* view,
									const ViewInput& input);

private:
	static	KitClass			_KitClass(const BView* view)
									{ return KitClass(view->fKitClass); }
	static	const std::string&	_Demangle(const char* name);
	static	std::string			_DemangleOnce(const char* name);
};


}	// namespace BPrivate


#endif	// _VIEW_ACCESS_H
