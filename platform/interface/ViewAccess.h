/*
 * ViewAccess: what the kit's own code (windows, the registry) needs of a
 * view's private side. Every call expects the model lock held.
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


class ViewAccess {
public:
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
	// The demangled class name of object ("BButton", "KOVSView").
	template<typename T>
	static	std::string			ClassName(const T& object)
									{ return _Demangle(typeid(object).name()); }

	// Runs the view's input handling (window thread, model lock NOT held).
	static	void				HandleInput(BView* view,
									const ViewInput& input);

private:
	static	std::string			_Demangle(const char* name);
};


}	// namespace BPrivate


#endif	// _VIEW_ACCESS_H
