// BMimeType names a type of file ("text/html") or an application, and finds
// the application preferred for a type.
//
// On Linux the preferred application is the freedesktop default for the
// type: the mimeapps.list files of the XDG configuration and data folders,
// then the desktop entries that declare the type. An application's signature
// is its desktop-file id ("browser.desktop"), and its app hint is the path of
// that desktop entry. Every lookup reads the files anew, so a change of the
// default is seen by the next call. A BMimeType is a plain value owned by the
// thread that uses it.
#ifndef _MIME_TYPE_H
#define _MIME_TYPE_H

#include <string>

#include <StorageDefs.h>
#include <SupportDefs.h>

struct entry_ref;

enum app_verb {
	B_OPEN = 0,
};

class BMimeType {
public:
								BMimeType();
								BMimeType(const char* type);
	virtual						~BMimeType();

			status_t			SetTo(const char* type);
			void				Unset();
			status_t			InitCheck() const;

			// NULL when no valid type is set.
			const char*			Type() const;

			static	bool		IsValid(const char* type);

			// Copies the preferred application's signature into signature,
			// a buffer of B_MIME_TYPE_LENGTH bytes. B_ENTRY_NOT_FOUND when
			// the type has none.
			status_t			GetPreferredApp(char* signature,
									app_verb verb = B_OPEN) const;
			// For an application's signature: the ref of its file.
			status_t			GetAppHint(entry_ref* ref) const;

private:
			std::string			fType;
			status_t			fStatus;
};

#endif // _MIME_TYPE_H
