#include <List.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Items are the addresses of a fixed array, so that order is easy to read.
int gValues[8];

void*
Item(int index)
{
	return &gValues[index];
}


std::vector<int>
Indices(const BList& list)
{
	std::vector<int> indices;
	for (int32 i = 0; i < list.CountItems(); i++)
		indices.push_back(static_cast<int*>(list.ItemAt(i)) - gValues);
	return indices;
}


BList
ListOf(std::initializer_list<int> indices, int32 blockSize = 2)
{
	BList list(blockSize);
	for (int index : indices)
		list.AddItem(Item(index));
	return list;
}

} // namespace


TEST(ListTest, AddsAtTheEndAndAtAnIndexAcrossBlocks)
{
	BList list(2);
	EXPECT_TRUE(list.IsEmpty());
	EXPECT_TRUE(list.AddItem(Item(1)));
	EXPECT_TRUE(list.AddItem(Item(3)));
	EXPECT_TRUE(list.AddItem(Item(0), 0));
	EXPECT_TRUE(list.AddItem(Item(2), 2));
	EXPECT_TRUE(list.AddItem(Item(4), 4));
	EXPECT_EQ(Indices(list), (std::vector<int>{0, 1, 2, 3, 4}));

	EXPECT_FALSE(list.AddItem(Item(5), 6));
	EXPECT_FALSE(list.AddItem(Item(5), -1));
	EXPECT_EQ(list.CountItems(), 5);
	EXPECT_EQ(list.FirstItem(), Item(0));
	EXPECT_EQ(list.LastItem(), Item(4));
}


TEST(ListTest, OutOfRangeGivesNullOrFalse)
{
	BList list = ListOf({0, 1});
	BList empty;
	EXPECT_EQ(list.ItemAt(2), nullptr);
	EXPECT_EQ(list.ItemAt(-1), nullptr);
	EXPECT_EQ(list.RemoveItem(int32(2)), nullptr);
	EXPECT_EQ(list.RemoveItem(int32(-1)), nullptr);
	EXPECT_FALSE(list.RemoveItem(Item(5)));
	EXPECT_FALSE(list.ReplaceItem(2, Item(5)));
	EXPECT_FALSE(list.SwapItems(0, 2));
	EXPECT_FALSE(list.MoveItem(-1, 0));
	EXPECT_EQ(empty.FirstItem(), nullptr);
	EXPECT_EQ(empty.LastItem(), nullptr);
	EXPECT_EQ(list.IndexOf(Item(5)), -1);
	EXPECT_EQ(Indices(list), (std::vector<int>{0, 1}));
}


TEST(ListTest, RemovesByIndexAndByItem)
{
	BList list = ListOf({0, 1, 2, 3, 4, 1});
	EXPECT_EQ(list.RemoveItem(int32(0)), Item(0));
	EXPECT_TRUE(list.RemoveItem(Item(1)));
		// only the first of two equal items
	EXPECT_EQ(Indices(list), (std::vector<int>{2, 3, 4, 1}));
	EXPECT_TRUE(list.RemoveItems(1, 10));
	EXPECT_EQ(Indices(list), (std::vector<int>{2}));
	list.MakeEmpty();
	EXPECT_TRUE(list.IsEmpty());
	EXPECT_TRUE(list.AddItem(Item(7)));
	EXPECT_EQ(Indices(list), (std::vector<int>{7}));
}


// A removed item's slot may still hold it: an index at the count is out of
// range, never the last removed item again.
TEST(ListTest, RemovingAtTheCountGivesNull)
{
	BList list = ListOf({0, 1, 2}, 20);
	EXPECT_EQ(list.RemoveItem(int32(2)), Item(2));
	EXPECT_EQ(list.RemoveItem(int32(2)), nullptr);
	EXPECT_EQ(Indices(list), (std::vector<int>{0, 1}));

	BList empty;
	EXPECT_EQ(empty.RemoveItem(int32(0)), nullptr);
	EXPECT_TRUE(empty.IsEmpty());
}


TEST(ListTest, ReordersItems)
{
	struct Case {
		int32 from, to;
		std::vector<int> expected;
	} cases[] = {
		{0, 3, {1, 2, 3, 0}},
		{3, 0, {3, 0, 1, 2}},
		{1, 1, {0, 1, 2, 3}},
	};
	for (const Case& c : cases) {
		BList list = ListOf({0, 1, 2, 3});
		EXPECT_TRUE(list.MoveItem(c.from, c.to));
		EXPECT_EQ(Indices(list), c.expected) << c.from << " -> " << c.to;
	}

	BList list = ListOf({0, 1, 2});
	EXPECT_TRUE(list.SwapItems(0, 2));
	EXPECT_EQ(Indices(list), (std::vector<int>{2, 1, 0}));
}


TEST(ListTest, CopiesAndAddsListsIncludingItself)
{
	BList list = ListOf({0, 1});
	BList copy(list);
	copy.AddItem(Item(2));
	EXPECT_EQ(Indices(list), (std::vector<int>{0, 1}));
	EXPECT_TRUE(copy != list);

	EXPECT_TRUE(list.AddList(&list, 1));
	EXPECT_EQ(Indices(list), (std::vector<int>{0, 0, 1, 1}));
	EXPECT_FALSE(list.AddList(&copy, 5));
	EXPECT_FALSE(list.AddList(nullptr));

	list = copy;
	EXPECT_TRUE(list == copy);
}


// A long list keeps every item in its place while its room grows and
// shrinks under it: filled one by one, emptied from the middle, then
// added to and taken from at one length over and over.
TEST(ListTest, KeepsItsItemsWhileItsRoomGrowsAndShrinks)
{
	const intptr_t kCount = 100000;
	auto item = [](intptr_t value) { return reinterpret_cast<void*>(value); };
	BList list(3);
	for (intptr_t i = 1; i <= kCount; i++)
		ASSERT_TRUE(list.AddItem(item(i)));
	ASSERT_EQ(list.CountItems(), kCount);

	ASSERT_TRUE(list.RemoveItems(1, kCount - 2));
	ASSERT_EQ(list.CountItems(), 2);
	EXPECT_EQ(list.FirstItem(), item(1));
	EXPECT_EQ(list.LastItem(), item(kCount));

	for (int round = 0; round < 1000; round++) {
		ASSERT_TRUE(list.AddItem(item(-round), 1));
		ASSERT_EQ(list.RemoveItem(int32(1)), item(-round));
	}
	for (intptr_t i = 2; i < kCount; i++)
		ASSERT_TRUE(list.AddItem(item(i), list.CountItems() - 1));
	for (intptr_t i = 0; i < kCount; i++)
		ASSERT_EQ(list.ItemAt(int32(i)), item(i + 1)) << i;
}
