#include <Message.h>

#include <Entry.h>
#include <String.h>

#include <gtest/gtest.h>

#include <string>

#include "TestHome.h"


TEST(MessageTest, TypedFieldsRoundTripByNameAndIndex)
{
	BMessage message('test');
	int marker = 0;
	ASSERT_EQ(message.AddString("text", "first"), B_OK);
	ASSERT_EQ(message.AddString("text", BString("second")), B_OK);
	ASSERT_EQ(message.AddInt8("int8", -8), B_OK);
	ASSERT_EQ(message.AddInt32("int32", -32), B_OK);
	ASSERT_EQ(message.AddInt32("int32", 32), B_OK);
	ASSERT_EQ(message.AddInt64("int64", -(int64(1) << 40)), B_OK);
	ASSERT_EQ(message.AddUInt32("uint32", 0xffffffffu), B_OK);
	ASSERT_EQ(message.AddBool("bool", true), B_OK);
	ASSERT_EQ(message.AddFloat("float", 1.25f), B_OK);
	ASSERT_EQ(message.AddDouble("double", -2.5), B_OK);
	ASSERT_EQ(message.AddPointer("pointer", &marker), B_OK);
	ASSERT_EQ(message.AddData("raw", B_RAW_TYPE, "a\0b", 3, false), B_OK);

	const char* text = NULL;
	BString string;
	int8 int8Value = 0;
	int32 int32Value = 0;
	int64 int64Value = 0;
	uint32 uint32Value = 0;
	bool boolValue = false;
	float floatValue = 0;
	double doubleValue = 0;
	void* pointer = NULL;
	const void* data = NULL;
	ssize_t size = 0;
	EXPECT_EQ(message.FindString("text", &text), B_OK);
	EXPECT_STREQ(text, "first");
	EXPECT_EQ(message.FindString("text", 1, &string), B_OK);
	EXPECT_STREQ(string.String(), "second");
	EXPECT_EQ(message.FindInt8("int8", &int8Value), B_OK);
	EXPECT_EQ(int8Value, -8);
	EXPECT_EQ(message.FindInt32("int32", 1, &int32Value), B_OK);
	EXPECT_EQ(int32Value, 32);
	EXPECT_EQ(message.FindInt64("int64", &int64Value), B_OK);
	EXPECT_EQ(int64Value, -(int64(1) << 40));
	EXPECT_EQ(message.FindUInt32("uint32", &uint32Value), B_OK);
	EXPECT_EQ(uint32Value, 0xffffffffu);
	EXPECT_EQ(message.FindBool("bool", &boolValue), B_OK);
	EXPECT_TRUE(boolValue);
	EXPECT_EQ(message.FindFloat("float", &floatValue), B_OK);
	EXPECT_EQ(floatValue, 1.25f);
	EXPECT_EQ(message.FindDouble("double", &doubleValue), B_OK);
	EXPECT_EQ(doubleValue, -2.5);
	EXPECT_EQ(message.FindPointer("pointer", &pointer), B_OK);
	EXPECT_EQ(pointer, &marker);
	EXPECT_EQ(message.FindData("raw", B_RAW_TYPE, &data, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(data), size),
		std::string("a\0b", 3));

	type_code type;
	int32 count;
	EXPECT_EQ(message.GetInfo("text", &type, &count), B_OK);
	EXPECT_EQ(type, B_STRING_TYPE);
	EXPECT_EQ(count, 2);
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 10);
	EXPECT_EQ(message.CountNames(B_INT32_TYPE), 1);
	const char* name;
	EXPECT_EQ(message.GetInfo(B_ANY_TYPE, 2, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "int32");
	EXPECT_EQ(count, 2);
	EXPECT_EQ(message.GetInfo(B_REF_TYPE, 0, &name, &type), B_BAD_TYPE);
	EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 1, &name, &type), B_BAD_INDEX);
	EXPECT_EQ(message.GetString("text", 1, "none"), std::string("second"));
	EXPECT_EQ(message.GetInt32("missing", 7), 7);
}


TEST(MessageTest, MissingWrongTypeAndBadIndexGiveTheirErrors)
{
	BMessage message;
	message.AddString("text", "value");
	message.AddInt32("number", 5);

	int32 number = 99;
	const char* text = "untouched";
	struct Case {
		const char* what;
		status_t result, expected;
	} cases[] = {
		{"missing name", message.FindInt32("none", &number), B_NAME_NOT_FOUND},
		{"wrong type", message.FindInt32("text", &number), B_BAD_TYPE},
		{"index past the end", message.FindInt32("number", 1, &number),
			B_BAD_INDEX},
		{"negative index", message.FindString("text", -1, &text), B_BAD_INDEX},
		{"NULL name", message.FindString(NULL, &text), B_BAD_VALUE},
		{"add another type", message.AddInt32("text", 1), B_BAD_TYPE},
		{"add NULL string", message.AddString("text", (const char*)NULL),
			B_BAD_VALUE},
		{"replace missing", message.ReplaceInt32("none", 1), B_NAME_NOT_FOUND},
		{"replace wrong type", message.ReplaceString("number", "x"),
			B_BAD_TYPE},
		{"replace bad index", message.ReplaceInt32("number", 3, 1),
			B_BAD_INDEX},
		{"remove bad index", message.RemoveData("number", 1), B_BAD_INDEX},
		{"remove missing", message.RemoveName("none"), B_NAME_NOT_FOUND},
		{"raw data as a ref", message.AddData("r", B_REF_TYPE, "x", 1),
			B_BAD_TYPE},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.result, c.expected) << c.what;
	EXPECT_EQ(number, 99);
	EXPECT_STREQ(text, "untouched");
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 2);
	EXPECT_FALSE(message.HasInt32("number", 1));
	EXPECT_TRUE(message.HasString("text"));
}


TEST(MessageTest, ReplaceRemoveAndEmpty)
{
	BMessage message;
	message.AddString("fstr", "--");
	message.AddInt32("fApp", 0);
	message.AddInt32("fApp", 1);
	EXPECT_EQ(message.ReplaceString("fstr", "a much longer text than before"),
		B_OK);
	EXPECT_EQ(message.ReplaceInt32("fApp", 1, 2), B_OK);
	EXPECT_STREQ(message.GetString("fstr"), "a much longer text than before");
	EXPECT_EQ(message.GetInt32("fApp", 1, -1), 2);

	EXPECT_EQ(message.RemoveData("fApp", 0), B_OK);
	EXPECT_EQ(message.GetInt32("fApp", 0, -1), 2);
	EXPECT_EQ(message.RemoveData("fApp", 0), B_OK);
	EXPECT_FALSE(message.HasInt32("fApp"));
		// the last item takes the field with it
	EXPECT_EQ(message.Rename("fstr", "other"), B_OK);
	EXPECT_TRUE(message.HasString("other"));
	EXPECT_EQ(message.MakeEmpty(), B_OK);
	EXPECT_TRUE(message.IsEmpty());
}


TEST(MessageTest, CopiesAreDeepIncludingRefsAndMessages)
{
	testing_support::TestHome home;
	std::string path = home.Scratch() + "/a file";
	ASSERT_TRUE(testing_support::WriteFile(path, "x"));
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);

	BMessage inner('innr');
	inner.AddString("name", "inner");
	BMessage original(B_REFS_RECEIVED);
	original.AddRef("refs", &ref);
	original.AddMessage("inner", &inner);
	original.AddString("text", "original");
	original.AddMessage("self", &original);

	BMessage copy(original);
	BMessage assigned;
	assigned = original;
	copy.ReplaceString("text", "changed");
	inner.ReplaceString("name", "changed");
	entry_ref otherRef;
	ASSERT_EQ(get_ref_for_path(home.Scratch().c_str(), &otherRef), B_OK);
	copy.ReplaceRef("refs", &otherRef);

	for (BMessage* message : {&original, &assigned}) {
		EXPECT_EQ(message->what, uint32(B_REFS_RECEIVED));
		EXPECT_STREQ(message->GetString("text"), "original");
		entry_ref found;
		ASSERT_EQ(message->FindRef("refs", &found), B_OK);
		EXPECT_EQ(found, ref);
		EXPECT_STREQ(found.name, "a file");
		BMessage foundInner;
		ASSERT_EQ(message->FindMessage("inner", &foundInner), B_OK);
		EXPECT_STREQ(foundInner.GetString("name"), "inner");
		BMessage self;
		ASSERT_EQ(message->FindMessage("self", &self), B_OK);
		EXPECT_STREQ(self.GetString("text"), "original");
		EXPECT_FALSE(self.HasMessage("self"));
	}
	entry_ref copied;
	ASSERT_EQ(copy.FindRef("refs", &copied), B_OK);
	EXPECT_EQ(copied, otherRef);
	EXPECT_EQ(copy.FindRef("refs", 1, &copied), B_BAD_INDEX);
}
