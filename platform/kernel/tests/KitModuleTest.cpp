// Loading the kits' private libraries: from the kits' own folder only, and
// a clear error, never a crash, when one is missing or not as expected.
#include <KitModule.h>

#include <Errors.h>

#include <string>

#include <gtest/gtest.h>

#include "DesktopEntryModule.h"

using BPrivate::KitModule;


TEST(KitModuleTest, LooksInTheKitsFolderOnly)
{
	EXPECT_EQ(std::string(KitModule::KitFolder()), TANDREL_KIT_FOLDER);
}


TEST(KitModuleTest, LoadsTheTableOfItsVersion)
{
	KitModule module(TANDREL_DESKTOP_ENTRY_LIBRARY,
		BPrivate::kDesktopEntryModuleEntry,
		BPrivate::kDesktopEntryModuleVersion);
	auto table = static_cast<const BPrivate::DesktopEntryModule*>(
		module.Table());
	ASSERT_NE(table, nullptr);
	EXPECT_EQ(module.InitCheck(), B_OK);
	EXPECT_EQ(table->version, BPrivate::kDesktopEntryModuleVersion);
	EXPECT_EQ(module.Table(), table);
}


TEST(KitModuleTest, UnusableLibrariesGiveErrors)
{
	struct Case {
		const char* fileName;
		const char* entryName;
		uint32 version;
		status_t expected;
	};
	const Case cases[] = {
		{"libbe_no_such_module.so", BPrivate::kDesktopEntryModuleEntry, 1,
			B_MISSING_LIBRARY},
		{TANDREL_DESKTOP_ENTRY_LIBRARY, "no_such_entry", 1, B_MISSING_SYMBOL},
		{TANDREL_DESKTOP_ENTRY_LIBRARY, BPrivate::kDesktopEntryModuleEntry,
			BPrivate::kDesktopEntryModuleVersion + 1, B_MISSING_SYMBOL},
	};
	for (const Case& test : cases) {
		KitModule module(test.fileName, test.entryName, test.version);
		EXPECT_EQ(module.Table(), nullptr) << test.fileName;
		EXPECT_EQ(module.InitCheck(), test.expected) << test.fileName;
		// Asked again, it neither retries nor crashes.
		EXPECT_EQ(module.Table(), nullptr) << test.fileName;
	}
}
