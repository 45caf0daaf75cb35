#include <List.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>


BList::BList(int32 blockSize)
	:
	fItems(NULL),
	fCount(0),
	fCapacity(0),
	fBlockSize(blockSize > 0 ? blockSize : 1)
{
}


BList::BList(const BList& other)
	:
	fItems(NULL),
	fCount(0),
	fCapacity(0),
	fBlockSize(other.fBlockSize)
{
	*this = other;
}


BList::~BList()
{
	free(fItems);
}


BList&
BList::operator=(const BList& other)
{
	if (this == &other)
		return *this;
	if (!_ResizeFor(other.fCount))
		return *this;
	if (other.fCount > 0)
		memcpy(fItems, other.fItems, other.fCount * sizeof(void*));
	fCount = other.fCount;
	return *this;
}


bool
BList::operator==(const BList& other) const
{
	return fCount == other.fCount
		&& (fCount == 0
			|| memcmp(fItems, other.fItems, fCount * sizeof(void*)) == 0);
}


bool
BList::operator!=(const BList& other) const
{
	return !(*this == other);
}


bool
BList::AddItem(void* item)
{
	return AddItem(item, fCount);
}


bool
BList::AddItem(void* item, int32 index)
{
	if (index < 0 || index > fCount || !_ResizeFor(fCount + 1))
		return false;
	memmove(fItems + index + 1, fItems + index,
		(fCount - index) * sizeof(void*));
	fItems[index] = item;
	fCount++;
	return true;
}


bool
BList::AddList(const BList* list)
{
	return list != NULL && AddList(list, fCount);
}


bool
BList::AddList(const BList* list, int32 index)
{
	if (list == NULL || index < 0 || index > fCount)
		return false;
	int32 added = list->fCount;
	if (added == 0)
		return true;
	// Copy first: the list may be added to itself.
	void** copy = static_cast<void**>(malloc(added * sizeof(void*)));
	if (copy == NULL)
		return false;
	memcpy(copy, list->fItems, added * sizeof(void*));
	bool resized = _ResizeFor(fCount + added);
	if (resized) {
		memmove(fItems + index + added, fItems + index,
			(fCount - index) * sizeof(void*));
		memcpy(fItems + index, copy, added * sizeof(void*));
		fCount += added;
	}
	free(copy);
	return resized;
}


bool
BList::RemoveItem(void* item)
{
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	RemoveItem(index);
	return true;
}


void*
BList::RemoveItem(int32 index)
{
	if (index < 0 || index >= fCount)
		return NULL;
	void* item = fItems[index];
	RemoveItems(index, 1);
	return item;
}


bool
BList::RemoveItems(int32 index, int32 count)
{
	if (index < 0 || index >= fCount || count < 0)
		return false;
	count = std::min(count, fCount - index);
	memmove(fItems + index, fItems + index + count,
		(fCount - index - count) * sizeof(void*));
	fCount -= count;
	_ResizeFor(fCount);
	return true;
}


bool
BList::ReplaceItem(int32 index, void* item)
{
	if (index < 0 || index >= fCount)
		return false;
	fItems[index] = item;
	return true;
}


void
BList::MakeEmpty()
{
	fCount = 0;
	_ResizeFor(0);
}


bool
BList::SwapItems(int32 indexA, int32 indexB)
{
	if (indexA < 0 || indexA >= fCount || indexB < 0 || indexB >= fCount)
		return false;
	std::swap(fItems[indexA], fItems[indexB]);
	return true;
}


bool
BList::MoveItem(int32 fromIndex, int32 toIndex)
{
	if (fromIndex < 0 || fromIndex >= fCount || toIndex < 0
		|| toIndex >= fCount)
		return false;
	if (fromIndex < toIndex)
		std::rotate(fItems + fromIndex, fItems + fromIndex + 1,
			fItems + toIndex + 1);
	else
		std::rotate(fItems + toIndex, fItems + fromIndex,
			fItems + fromIndex + 1);
	return true;
}


void*
BList::ItemAt(int32 index) const
{
	if (index < 0 || index >= fCount)
		return NULL;
	return fItems[index];
}


void*
BList::FirstItem() const
{
	return ItemAt(0);
}


void*
BList::LastItem() const
{
	return ItemAt(fCount - 1);
}


int32
BList::IndexOf(void* item) const
{
	return IndexOf(static_cast<const void*>(item));
}


int32
BList::IndexOf(const void* item) const
{
	for (int32 i = 0; i < fCount; i++) {
		if (fItems[i] == item)
			return i;
	}
	return -1;
}


int32
BList::CountItems() const
{
	return fCount;
}


bool
BList::IsEmpty() const
{
	return fCount == 0;
}


// Sets the capacity to the smallest whole number of blocks that holds count
// items (at least one block). Fails only when growing fails; the list is then
// unchanged.
bool
BList::_ResizeFor(int32 count)
{
	// The capacity grows by half again and shrinks only once less than a
	// quarter of it is used: adding or removing items one at a time then
	// copies each item a bounded number of times on average, however long
	// the list grows. The block size stays the smallest step.
	const bool shrinks = int64(count) * 4 < fCapacity && fCapacity > fBlockSize;
	if (count <= fCapacity && !shrinks)
		return true;
	int32 capacity = shrinks
		? _RoundedToBlock(std::max<int64>(int64(count) * 2, 1), count)
		: _RoundedToBlock(std::max<int64>(count,
			int64(fCapacity) + fCapacity / 2), count);
	if (capacity == fCapacity)
		return true;
	void** items = static_cast<void**>(realloc(fItems,
		capacity * sizeof(void*)));
	if (items == NULL && capacity > count) {
		// What was added just before the memory ran out may still fit.
		capacity = _RoundedToBlock(count, count);
		if (capacity > fCapacity)
			items = static_cast<void**>(realloc(fItems,
				capacity * sizeof(void*)));
	}
	if (items == NULL)
		return count <= fCapacity;
	fItems = items;
	fCapacity = capacity;
	return true;
}


// wanted rounded up to whole blocks, held to what an int32 counts but
// never below count.
int32
BList::_RoundedToBlock(int64 wanted, int32 count) const
{
	int64 rounded = (wanted + fBlockSize - 1) / fBlockSize * fBlockSize;
	if (rounded > INT32_MAX)
		rounded = std::max<int64>(count, INT32_MAX / fBlockSize * fBlockSize);
	return int32(std::max<int64>(rounded, count));
}
