// BMimeType's preferred applications, from desktop entries and mimeapps.list
// files in a test home, with the system's own folders shut out.
#include <Entry.h>
#include <MimeType.h>
#include <Path.h>

#include <stdlib.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestBrowser.h"
#include "TestHome.h"

namespace {

using testing_support::TestHome;
using testing_support::WriteFile;

// Sets environment variables for one test and puts them back afterwards.
class EnvironmentOverride {
public:
	void Set(const char* name, const char* value)
	{
		if (fSaved.find(name) == fSaved.end()) {
			const char* old = getenv(name);
			fSaved[name] = old != NULL ? std::optional<std::string>(old)
				: std::nullopt;
		}
		if (value != NULL)
			setenv(name, value, 1);
		else
			unsetenv(name);
	}

	~EnvironmentOverride()
	{
		for (const auto& [name, value] : fSaved) {
			if (value)
				setenv(name.c_str(), value->c_str(), 1);
			else
				unsetenv(name.c_str());
		}
	}

private:
	std::map<std::string, std::optional<std::string>> fSaved;
};

class MimeTypeTest : public testing::Test {
protected:
	void SetUp() override
	{
		fSystemData = fHome.Root() + "/system-data";
		fEnvironment.Set("XDG_DATA_DIRS", fSystemData.c_str());
		fEnvironment.Set("XDG_CONFIG_DIRS", (fHome.Root() + "/system-config").c_str());
		fEnvironment.Set("XDG_CURRENT_DESKTOP", NULL);
	}

	std::string UserApplications() const
	{
		return fHome.DataHome() + "/applications";
	}

	void AddApplication(const std::string& folder, const char* file,
		const char* extraKeys = "")
	{
		ASSERT_TRUE(WriteFile(folder + "/" + file,
			std::string("[Desktop Entry]\nType=Application\nName=App\n"
				"Exec=/bin/true %u\n") + extraKeys));
	}

	void WriteUserList(const std::string& contents, const char* name = "mimeapps.list")
	{
		ASSERT_TRUE(WriteFile(fHome.ConfigHome() + "/" + name, contents));
	}

	std::string Preferred(const char* type = "text/html")
	{
		char signature[B_MIME_TYPE_LENGTH];
		status_t status = BMimeType(type).GetPreferredApp(signature);
		return status == B_OK ? signature : "(none)";
	}

	TestHome fHome;
	EnvironmentOverride fEnvironment;
	std::string fSystemData;
};

TEST_F(MimeTypeTest, ThePreferredApplicationAndItsFile)
{
	AddApplication(UserApplications(), "browser.desktop");
	WriteUserList("[Default Applications]\ntext/html=browser.desktop\n");

	BMimeType html("text/html");
	ASSERT_EQ(html.InitCheck(), B_OK);
	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(html.GetPreferredApp(signature, B_OPEN), B_OK);
	EXPECT_STREQ(signature, "browser.desktop");

	BMimeType application(signature);
	ASSERT_EQ(application.InitCheck(), B_OK);
	entry_ref ref;
	ASSERT_EQ(application.GetAppHint(&ref), B_OK);
	BPath path(&ref);
	EXPECT_EQ(path, (UserApplications() + "/browser.desktop").c_str());

	EXPECT_EQ(BMimeType("nothing.desktop").GetAppHint(&ref), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(BMimeType("text/html").GetAppHint(&ref), B_ENTRY_NOT_FOUND);
}

TEST_F(MimeTypeTest, TheRegisteredTestBrowserIsTheWebBrowser)
{
	testing_support::RegisterTestBrowser(fHome, fHome.Scratch() + "/launches");
	EXPECT_EQ(Preferred(), testing_support::kTestBrowserDesktopId);
	EXPECT_EQ(Preferred("x-scheme-handler/https"),
		testing_support::kTestBrowserDesktopId);
	entry_ref ref;
	ASSERT_EQ(BMimeType(testing_support::kTestBrowserDesktopId).GetAppHint(&ref),
		B_OK);
	EXPECT_EQ(BPath(&ref), testing_support::TestBrowserEntryPath(fHome).c_str());
}

TEST_F(MimeTypeTest, AChangedDefaultIsSeenByTheNextLookup)
{
	AddApplication(UserApplications(), "first.desktop");
	AddApplication(UserApplications(), "second.desktop");
	WriteUserList("[Default Applications]\ntext/html=first.desktop\n");
	EXPECT_EQ(Preferred(), "first.desktop");
	WriteUserList("[Default Applications]\ntext/html=second.desktop\n");
	EXPECT_EQ(Preferred(), "second.desktop");
	WriteUserList("");
	EXPECT_EQ(Preferred(), "(none)");
}

TEST_F(MimeTypeTest, AssociationRules)
{
	struct Case {
		const char* label;
		const char* userList;
		const char* systemList;	// in the system data folder's applications
		const char* desktop;
		std::string expected;
	};
	const Case cases[] = {
		{"first installed default", "[Default Applications]\n"
			"text/html=missing.desktop;plain.desktop;declares.desktop\n",
			"", NULL, "plain.desktop"},
		{"type names ignore case", "[Default Applications]\n"
			"Text/HTML=plain.desktop\n", "", NULL, "plain.desktop"},
		{"hidden and unrunnable entries do not count", "[Default Applications]\n"
			"text/html=hidden.desktop;unrunnable.desktop;link.desktop;"
			"plain.desktop\n", "", NULL, "plain.desktop"},
		{"application in a subfolder", "[Default Applications]\n"
			"text/html=vendor-app.desktop\n", "", NULL, "vendor-app.desktop"},
		{"the user's list before the system's",
			"[Default Applications]\ntext/html=plain.desktop\n",
			"[Default Applications]\ntext/html=system.desktop\n", NULL,
			"plain.desktop"},
		{"the system's list when the user has none", "",
			"[Default Applications]\ntext/html=system.desktop\n", NULL,
			"system.desktop"},
		{"the desktop's own list first", "[Default Applications]\n"
			"text/html=plain.desktop\n", "", "Test:Other", "desktop.desktop"},
		{"added association", "[Added Associations]\n"
			"text/html=missing.desktop;plain.desktop\n", "", NULL,
			"plain.desktop"},
		{"declared type", "", "", NULL, "declares.desktop"},
		{"removed association", "[Removed Associations]\n"
			"text/html=declares.desktop\n", "", NULL, "system.desktop"},
		{"nothing left", "[Removed Associations]\n"
			"text/html=declares.desktop;system.desktop\n", "", NULL, "(none)"},
		{"junk list", "\x01\x02[[[\n=\n[Default Applications\n", "", NULL,
			"declares.desktop"},
	};

	const std::string user = UserApplications();
	const std::string system = fSystemData + "/applications";
	AddApplication(user, "plain.desktop");
	AddApplication(user, "hidden.desktop", "Hidden=true\n");
	AddApplication(user, "unrunnable.desktop", "TryExec=no-such-program-here\n");
	ASSERT_TRUE(WriteFile(user + "/link.desktop",
		"[Desktop Entry]\nType=Link\nURL=https://example.org/\n"));
	AddApplication(user + "/vendor", "app.desktop");
	AddApplication(user, "declares.desktop", "MimeType=image/png;text/html;\n");
	AddApplication(system, "system.desktop", "MimeType=text/html\n");
	AddApplication(user, "desktop.desktop");
	WriteUserList("[Default Applications]\ntext/html=desktop.desktop\n",
		"test-mimeapps.list");

	for (const Case& testCase : cases) {
		SCOPED_TRACE(testCase.label);
		WriteUserList(testCase.userList);
		ASSERT_TRUE(WriteFile(system + "/mimeapps.list", testCase.systemList));
		fEnvironment.Set("XDG_CURRENT_DESKTOP", testCase.desktop);
		EXPECT_EQ(Preferred(), testCase.expected);
	}
}

TEST_F(MimeTypeTest, TypeNames)
{
	struct Case {
		const char* type;
		bool valid;
	};
	const Case cases[] = {
		{"text/html", true},
		{"application/x-vnd.Vm-td", true},
		{"browser.desktop", true},
		{"text", true},
		{"", false},
		{"text/", false},
		{"/html", false},
		{"text/html/extra", false},
		{"text/ht ml", false},
		{"text/h\"tml", false},
	};
	for (const Case& testCase : cases) {
		SCOPED_TRACE(testCase.type);
		BMimeType type(testCase.type);
		EXPECT_EQ(type.InitCheck() == B_OK, testCase.valid);
		EXPECT_EQ(BMimeType::IsValid(testCase.type), testCase.valid);
		if (testCase.valid) {
			EXPECT_STREQ(type.Type(), testCase.type);
			continue;
		}
		char signature[B_MIME_TYPE_LENGTH];
		entry_ref ref;
		EXPECT_EQ(type.Type(), nullptr);
		EXPECT_EQ(type.GetPreferredApp(signature), B_NO_INIT);
		EXPECT_EQ(type.GetAppHint(&ref), B_NO_INIT);
	}
	EXPECT_FALSE(BMimeType::IsValid(NULL));
	EXPECT_FALSE(BMimeType::IsValid(std::string(B_MIME_TYPE_LENGTH, 'a').c_str()));
}

} // namespace
