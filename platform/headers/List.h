// BList: an ordered list of untyped pointers.
//
// The list stores pointers, never the objects they point to; whoever adds an
// item keeps owning it. Storage grows and shrinks in steps of the block size
// given at construction. Out-of-range indices are errors (false or NULL),
// never undefined behaviour. A BList is not synchronised: guard it with the
// lock of whoever shares it.
#ifndef _BE_LIST_H
#define _BE_LIST_H

#include <SupportDefs.h>

class BList {
public:
								BList(int32 blockSize = 20);
								BList(const BList& other);
	virtual						~BList();

			BList&				operator=(const BList& other);
			bool				operator==(const BList& other) const;
			bool				operator!=(const BList& other) const;

			// Adding: at the end, or before index (0 ... CountItems()).
			bool				AddItem(void* item);
			bool				AddItem(void* item, int32 index);
			bool				AddList(const BList* list);
			bool				AddList(const BList* list, int32 index);

			// Removing returns the item, or NULL / false when there is none.
			bool				RemoveItem(void* item);
			void*				RemoveItem(int32 index);
			bool				RemoveItems(int32 index, int32 count);
			bool				ReplaceItem(int32 index, void* item);
			void				MakeEmpty();

			bool				SwapItems(int32 indexA, int32 indexB);
			bool				MoveItem(int32 fromIndex, int32 toIndex);

			void*				ItemAt(int32 index) const;
			void*				FirstItem() const;
			void*				LastItem() const;

			int32				IndexOf(void* item) const;
			int32				IndexOf(const void* item) const;
			int32				CountItems() const;
			bool				IsEmpty() const;

private:
			bool				_ResizeFor(int32 count);
			int32				_RoundedToBlock(int64 wanted, int32 count) const;

			void**				fItems;
			int32				fCount;
			int32				fCapacity;
			int32				fBlockSize;
};

#endif // _BE_LIST_H
