// MessageField: one named, typed field of a BMessage and its items.
//
// Items are kept as their bytes, except entry_refs and messages, which are
// kept as objects so that copying a field copies them properly. A field is
// owned by its message and copied with it; it is not synchronised.
#ifndef APP_MESSAGE_FIELD_H
#define APP_MESSAGE_FIELD_H

#include <memory>
#include <string>
#include <vector>

#include <Entry.h>
#include <Message.h>

namespace BPrivate {

class MessageField {
public:
								MessageField(const char* name, type_code type,
									bool isFixedSize);
								MessageField(const MessageField& other);

			MessageField&		operator=(const MessageField&) = delete;

			const std::string&	Name() const { return fName; }
			void				SetName(const char* name) { fName = name; }
			type_code			Type() const { return fType; }
			bool				IsFixedSize() const { return fIsFixedSize; }
			int32				CountItems() const;
			bool				HasIndex(int32 index) const;

			// Fields of these types keep objects, not bytes.
	static	bool				KeepsObjects(type_code type);

			// Bytes of a fixed-size field must all have the same size.
			bool				FitsSize(size_t size, int32 replacedIndex) const;
			void				AddBytes(const void* data, size_t size);
			void				ReplaceBytes(int32 index, const void* data,
									size_t size);
			const std::string&	BytesAt(int32 index) const;

			void				AddRef(const entry_ref& ref);
			void				ReplaceRef(int32 index, const entry_ref& ref);
			const entry_ref&	RefAt(int32 index) const;

			void				AddMessage(const BMessage& message);
			void				ReplaceMessage(int32 index,
									const BMessage& message);
			const BMessage&		MessageAt(int32 index) const;

			void				RemoveItem(int32 index);

private:
	struct Item {
		std::string					bytes;
		std::unique_ptr<entry_ref>	ref;
		std::unique_ptr<BMessage>	message;
	};

			std::string			fName;
			type_code			fType;
			bool				fIsFixedSize;
			std::vector<Item>	fItems;
};

} // namespace BPrivate

#endif // APP_MESSAGE_FIELD_H
