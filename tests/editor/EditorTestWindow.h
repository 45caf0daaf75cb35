/*
 * EditorTestWindow: a window that hosts a KOVSView as the action window
 * does, for the editor's tests.
 *
 * The editor sits on a background box and is shown on entry 0 once built;
 * the editor's control messages come back to MessageReceived, which hands
 * them to the editor's operations the way the action window dispatches them
 * ('atcS' included, with entry items told apart from the command items).
 * The window does not own the entry list. Like every window it deletes
 * itself when it quits.
 */
#ifndef EDITOR_TEST_WINDOW_H
#define EDITOR_TEST_WINDOW_H

#include <Window.h>

class BList;
class KOVSView;


class EditorTestWindow : public BWindow {
public:
								EditorTestWindow(const char* title,
									BList* entries);

			KOVSView*			Editor() const { return fEditor; }

	virtual	void				MessageReceived(BMessage* message);

private:
			void				_Select(BMessage* message);

			BList*				fEntries;
			KOVSView*			fEditor;
};


#endif	// EDITOR_TEST_WINDOW_H
