#include "MessageField.h"


namespace BPrivate {


MessageField::MessageField(const char* name, type_code type, bool isFixedSize)
	:
	fName(name),
	fType(type),
	fIsFixedSize(isFixedSize)
{
}


MessageField::MessageField(const MessageField& other)
	:
	fName(other.fName),
	fType(other.fType),
	fIsFixedSize(other.fIsFixedSize)
{
	fItems.reserve(other.fItems.size());
	for (const Item& item : other.fItems) {
		Item copy;
		copy.bytes = item.bytes;
		if (item.ref)
			copy.ref = std::make_unique<entry_ref>(*item.ref);
		if (item.message)
			copy.message = std::make_unique<BMessage>(*item.message);
		fItems.push_back(std::move(copy));
	}
}


int32
MessageField::CountItems() const
{
	return static_cast<int32>(fItems.size());
}


bool
MessageField::HasIndex(int32 index) const
{
	return index >= 0 && index < CountItems();
}


bool
MessageField::KeepsObjects(type_code type)
{
	return type == B_REF_TYPE || type == B_MESSAGE_TYPE;
}


bool
MessageField::FitsSize(size_t size, int32 replacedIndex) const
{
	if (!fIsFixedSize)
		return true;
	for (int32 i = 0; i < CountItems(); i++) {
		if (i != replacedIndex)
			return fItems[i].bytes.size() == size;
	}
	return true;
}


void
MessageField::AddBytes(const void* data, size_t size)
{
	Item item;
	item.bytes.assign(static_cast<const char*>(data), size);
	fItems.push_back(std::move(item));
}


void
MessageField::ReplaceBytes(int32 index, const void* data, size_t size)
{
	fItems[index].bytes.assign(static_cast<const char*>(data), size);
}


const std::string&
MessageField::BytesAt(int32 index) const
{
	return fItems[index].bytes;
}


void
MessageField::AddRef(const entry_ref& ref)
{
	Item item;
	item.ref = std::make_unique<entry_ref>(ref);
	fItems.push_back(std::move(item));
}


void
MessageField::ReplaceRef(int32 index, const entry_ref& ref)
{
	*fItems[index].ref = ref;
}


const entry_ref&
MessageField::RefAt(int32 index) const
{
	return *fItems[index].ref;
}


void
MessageField::AddMessage(const BMessage& message)
{
	Item item;
	item.message = std::make_unique<BMessage>(message);
	fItems.push_back(std::move(item));
}


void
MessageField::ReplaceMessage(int32 index, const BMessage& message)
{
	*fItems[index].message = message;
}


const BMessage&
MessageField::MessageAt(int32 index) const
{
	return *fItems[index].message;
}


void
MessageField::RemoveItem(int32 index)
{
	fItems.erase(fItems.begin() + index);
}


} // namespace BPrivate
