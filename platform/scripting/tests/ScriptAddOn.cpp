// An add-on image linked against the kits, for the test that the Tracker
// host can be driven through the socket: it asks with an alert and
// returns once it is answered.
#include <Alert.h>
#include <Entry.h>
#include <Message.h>
#include <String.h>


extern "C" void
process_refs(entry_ref, BMessage* refs, void*)
{
	type_code type = 0;
	int32 count = 0;
	refs->GetInfo("refs", &type, &count);
	BString text;
	text << "Selected: " << count;
	(new BAlert("--", text.String(), "Cancel", " OK "))->Go();
}
