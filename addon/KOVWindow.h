// KOVWindow: the one window of the add-on.
//
// It shows a status line and an "Exit" button, receives the action buttons
// that the attribute scan builds for the selected files, owns the entry list
// (StructList and every LinkStruct in it) and the entry editor (SettView),
// and routes every message of its controls to the operation that handles it.
//
// Threads: the window's own looper thread handles all messages. The add-on's
// thread that created it (process_refs) writes the status line and calls
// AddPossibles() and AfterAction(), always with the window locked. The window
// deletes itself when it quits ("Exit", the close box, or an action while
// "Close by selection" is on); Lifeline() tells other threads whether it is
// still there. A window that was never shown is deleted with delete.
//
// The members are public: the add-on entry, the scan and the editor work on
// them directly.
#ifndef KOV_WINDOW_H
#define KOV_WINDOW_H

#include <memory>

#include <Window.h>

class BBox;
class BButton;
class BList;
class BStringView;
class KOVSView;
class WindowLifeline;

class KOVWindow : public BWindow {
public:
								KOVWindow();
	virtual						~KOVWindow();

	virtual	void				MessageReceived(BMessage* message);

	// Shows the editor when the scan offered nothing.
	virtual	void				AfterAction();
	// Carries out the action of an action button's message (actions/).
	virtual	void				MakeAction(BMessage* message);
	// Adds the actions that the file at path offers (actions/).
	virtual	void				AddPossibles(char* path);
	virtual	void				LoadStructList();
	virtual	void				SaveStructList();

			int32				GetPossCounter();
			int32				SettsInstalled();

			std::shared_ptr<WindowLifeline> Lifeline() const
									{ return fLifeline; }

			BBox*				BackView;
			BStringView*		InfoView;
			BButton*			ExitButton;
			BList*				StructList;
			KOVSView*			SettView;
			float				NextY;
			int32				PossCounter;
			int32				SettsState;

private:
			void				_SelectEntry(BMessage* message);
			void				_StoreSwitch(char* preference, bool on);
			void				_LaunchBrowser(const char* functionString);

			std::shared_ptr<WindowLifeline> fLifeline;
};

#endif // KOV_WINDOW_H
