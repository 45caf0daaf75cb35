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
		const char* reason;
	};
	const Case cases[] = {
		{"libbe_no_such_module.so", BPrivate::kDesktopEntryModuleEntry, 1,
			B_MISSING_LIBRARY, "cannot open"},
		{TANDREL_DESKTOP_ENTRY_LIBRARY, "no_such_entry", 1, B_MISSING_SYMBOL,
			"it has no entry function"},
		{TANDREL_DESKTOP_ENTRY_LIBRARY, BPrivate::kDesktopEntryModuleEntry,
			BPrivate::kDesktopEntryModuleVersion + 1, B_MISSING_SYMBOL,
			"it is of another version"},
		// Refused at load, not at the first call of its table.
		{TANDREL_UNRESOLVED_LIBRARY, "kernel_test_unresolved_module", 1,
			B_MISSING_LIBRARY,
			"undefined symbol: kernel_test_function_nobody_defines"},
	};
	for (const Case& test : cases) {
		KitModule module(test.fileName, test.entryName, test.version);
		testing::internal::CaptureStderr();
		EXPECT_EQ(module.Table(), nullptr) << test.fileName;
		std::string message = testing::internal::GetCapturedStderr();
		EXPECT_EQ(module.InitCheck(), test.expected) << test.fileName;
		EXPECT_EQ(message.rfind("Cannot load ", 0), 0u) << message;
		EXPECT_NE(message.find(test.fileName), std::string::npos) << message;
		EXPECT_NE(message.find(test.reason), std::string::npos) << message;
		// Asked again, it neither retries nor crashes.
		EXPECT_EQ(module.Table(), nullptr) << test.fileName;
	}
}
