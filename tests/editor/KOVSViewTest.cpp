// The entry editor: its controls, its menus and its five operations, in the
// build this file is compiled for (as is, or with TANDREL_LEGACY=1). A view
// on its own shows how it is built; the editor at work is the one of the
// action window, on the entries the window read from the entry list file,
// with the window's own dispatch of its messages.

#include <gtest/gtest.h>

#include <Alert.h>
#include <Autolock.h>
#include <Button.h>
#include <CheckBox.h>
#include <List.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <OS.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <SeparatorItem.h>
#include <String.h>
#include <TextControl.h>
#include <Window.h>

#include <ScriptDriver.h>
#include <WindowRegistry.h>

#include <nlohmann/json.hpp>

#include <string.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "KOVSView.h"
#include "KOVWindow.h"
#include "LinkStruct.h"
#include "MessageCodes.h"
#include "Preferences.h"
#include "StructListFile.h"
#include "TestHome.h"

// Each build's tests run under a name of their own.
#if TANDREL_LEGACY
#	define EditorTest LegacyEditorTest
#endif

using nlohmann::json;


namespace {

const char* const kSeparator = "<separator>";


LinkStruct*
MakeEntry(uint8 inactive, const char* label, const char* attName = "Audio:Artist",
	const char* funkStr = "http://example.org/?q=$DATA$", uint8 emode = 1,
	uint8 replMode = 0)
{
	LinkStruct* entry = new LinkStruct();
	entry->inactive = inactive;
	entry->emode = emode;
	entry->replMode = replMode;
	strncpy(entry->attName, attName, sizeof(entry->attName) - 1);
	strncpy(entry->labelStr, label, sizeof(entry->labelStr) - 1);
	strncpy(entry->funkStr, funkStr, sizeof(entry->funkStr) - 1);
	return entry;
}


// The entries as the entry list file holds them.
std::string
EntryListFile(const BList& entries)
{
	std::string file = "; --  \n; --  \n";
	for (int32 i = 0; i < entries.CountItems(); i++) {
		const LinkStruct* entry
			= static_cast<const LinkStruct*>(entries.ItemAt(i));
		file.append("[").append(std::to_string(entry->inactive))
			.append("],[").append(std::to_string(entry->emode))
			.append("],[").append(entry->labelStr)
			.append("],[").append(entry->attName)
			.append("],[").append(std::to_string(entry->replMode))
			.append("],[").append(entry->funkStr).append("] \n");
	}
	return file + "; --";
}


void
AppendLittleEndian(std::string& bytes, uint32 value)
{
	for (int shift = 0; shift < 32; shift += 8)
		bytes += char((value >> shift) & 0xff);
}


// A preferences file as the build writes it, with the two switch texts.
std::string
PreferencesFile(const char* afterAction, const char* previewAlert)
{
	std::string bytes;
	const float position[2] = {30, 50};
	for (float value : position) {
		uint32 bits;
		memcpy(&bits, &value, sizeof(bits));
		AppendLittleEndian(bytes, bits);
	}
	bytes += std::string("\xea\xea\xe0\x00", 4);
	AppendLittleEndian(bytes, strlen(afterAction));
	bytes += afterAction;
#if !TANDREL_LEGACY
	AppendLittleEndian(bytes, strlen(previewAlert));
	bytes += previewAlert;
#else
	(void)previewAlert;
#endif
	return bytes;
}


BMenu*
MenuOf(BView* parent, const char* name)
{
	BMenuField* field = dynamic_cast<BMenuField*>(parent->FindView(name));
	return field != NULL ? field->Menu() : NULL;
}


std::vector<std::string>
ItemLabels(BMenu* menu)
{
	std::vector<std::string> labels;
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		if (dynamic_cast<BSeparatorItem*>(item) != NULL)
			labels.push_back(kSeparator);
		else
			labels.push_back(item->Label());
	}
	return labels;
}


int32
MarkedIndex(BMenu* menu)
{
	BMenuItem* marked = menu->FindMarked();
	return marked != NULL ? menu->IndexOf(marked) : -1;
}


std::string
TextOf(BView* parent, const char* name)
{
	BTextControl* control = dynamic_cast<BTextControl*>(parent->FindView(name));
	return control != NULL ? control->Text() : "<missing>";
}

}	// namespace


class EditorTest : public testing::Test {
protected:
	void SetUp() override
	{
		strcpy(CmdAfterAction, "Yes");
		strcpy(CmdPreviewAlert, "Yes");
	}

	void TearDown() override
	{
		if (fWindow != NULL && fWindow->Lock())
			fWindow->Quit();
		for (int32 i = 0; i < fEntries.CountItems(); i++)
			delete static_cast<LinkStruct*>(fEntries.ItemAt(i));
	}

	// An entry for a view of the test's own, and for the entry list file
	// that Open() writes.
	void Add(LinkStruct* entry) { fEntries.AddItem(entry); }

	// The entries the editor works on: the window's, once it is open.
	BList* List() { return fWindow != NULL ? fWindow->StructList : &fEntries; }

	LinkStruct* Entry(int32 index)
	{
		return static_cast<LinkStruct*>(List()->ItemAt(index));
	}

	std::string ConfigPath() const
	{
		return fHome.ConfigHome() + "/" + Configfile;
	}

	// Writes the entries given so far to the entry list file and opens the
	// action window on it, with nothing offered: the window shows the
	// editor on entry 0, as after a scan that found nothing.
	void Open()
	{
		ASSERT_TRUE(testing_support::WriteFile(ConfigPath(),
			EntryListFile(fEntries)));
		fWindow = new KOVWindow();
		fWindow->Show();
		Locked([&] { fWindow->AfterAction(); });
		fEditor = fWindow->SettView;
		ASSERT_EQ(List()->CountItems(), fEntries.CountItems());
	}

	// Runs work on the editor with the window locked, as the window's own
	// thread would.
	void Locked(const std::function<void()>& work)
	{
		BAutolock lock(fWindow);
		ASSERT_TRUE(lock.IsLocked());
		work();
	}

	BMenu* EntryMenu() { return MenuOf(fEditor, "lfMF"); }

	bool SaveEnabled() { return fEditor->SaveButton()->IsEnabled(); }

	void Change(uint32 what)
	{
		BMessage message(what);
		fEditor->ChangeStruct(&message);
	}

	// Works the window as the user does, through the scripting driver,
	// and returns once the input has been handled and drawn.
	json Script(json request)
	{
		request["window"] = WindowToken();
		json reply = BPrivate::ScriptDriver::Execute(request);
		EXPECT_TRUE(reply.value("ok", false)) << request << " -> " << reply;
		return reply;
	}

	int32 WindowToken()
	{
		for (const BPrivate::WindowSnapshot& window
				: BPrivate::WindowRegistry::Windows()) {
			if (window.title == "TandrelOptions")
				return window.token;
		}
		ADD_FAILURE() << "no action window";
		return -1;
	}

	// The editor as the display shows it.
	BPrivate::ViewSnapshot Snapshot(const char* name)
	{
		BPrivate::ViewSnapshot root;
		EXPECT_EQ(BPrivate::WindowRegistry::Tree(WindowToken(), &root), B_OK);
		const BPrivate::ViewSnapshot* found = _Find(root, name);
		EXPECT_NE(found, nullptr) << name;
		return found != nullptr ? *found : BPrivate::ViewSnapshot();
	}

	testing_support::TestHome fHome;
	BList fEntries;
	KOVWindow* fWindow = NULL;
	KOVSView* fEditor = NULL;

private:
	static const BPrivate::ViewSnapshot* _Find(
		const BPrivate::ViewSnapshot& view, const char* name)
	{
		if (view.name == name)
			return &view;
		for (const BPrivate::ViewSnapshot& child : view.children) {
			if (const BPrivate::ViewSnapshot* found = _Find(child, name))
				return found;
		}
		return nullptr;
	}
};


// Construction

TEST_F(EditorTest, EmptyListGivesOnlyTheCommandItems)
{
	Open();
	Locked([&] {
		BMenu* menu = EntryMenu();
		EXPECT_EQ(ItemLabels(menu),
			(std::vector<std::string>{kSeparator, "Add New", "Delete this"}));
		EXPECT_EQ(MarkedIndex(menu), -1);

		const int32 commandNums[] = {kSelectAddNew, kSelectDelete};
		for (int32 i = 0; i < 2; i++) {
			BMessage* message = menu->ItemAt(i + 1)->Message();
			int32 num = -1;
			EXPECT_EQ(message->what, (uint32)KOV_TCS);
			EXPECT_EQ(message->FindInt32("num", &num), B_OK);
			EXPECT_EQ(num, commandNums[i]);
			EXPECT_FALSE(KOVSView::IsEntryItem(message));
		}
	});
	EXPECT_EQ(Snapshot("lfMF").shownLabel, std::optional<std::string>("-----"));
}


TEST_F(EditorTest, ItemTextsFollowTheLabelRule)
{
	const struct {
		uint8 inactive;
		const char* label;
		const char* itemText;
	} kCases[] = {
		{0, "Lyrics : $DATA$", " *   Lyrics"},
		{0, "three   spaces", " *   three spaces"},
		{0, "four    spaces", " *   fourspaces"},
		{0, "$DATA$ and $DATA$:", " *    and "},
		{1, "open Url: $DATA$", "     open Url "},
		{2, "(en) Wikipedia: $DATA$", "     (en) Wikipedia "},
		{7, "odd", "     odd"},
	};
	for (const auto& testCase : kCases)
		Add(MakeEntry(testCase.inactive, testCase.label));

	KOVSView view(&fEntries);
	BMenu* menu = MenuOf(&view, "lfMF");
	ASSERT_EQ(menu->CountItems(), (int32)std::size(kCases) + 3);
	for (int32 i = 0; i < (int32)std::size(kCases); i++) {
		SCOPED_TRACE(kCases[i].label);
		BMenuItem* item = menu->ItemAt(i);
		EXPECT_STREQ(item->Label(), kCases[i].itemText);
		int32 num = -1;
		EXPECT_EQ(item->Message()->FindInt32("num", &num), B_OK);
		EXPECT_EQ(num, i);
		EXPECT_TRUE(KOVSView::IsEntryItem(item->Message()));
	}
	EXPECT_EQ(ItemLabels(menu).back(), "Delete this");
}


TEST_F(EditorTest, SwitchesStartFromThePreferencesFile)
{
	const struct {
		const char* afterAction;
		const char* previewAlert;
		int32 closeBySelection;
		int32 previewAlertbox;
	} kCases[] = {
		{"Yes", "Yes", B_CONTROL_ON, B_CONTROL_ON},
		{"yes", "No", B_CONTROL_OFF, B_CONTROL_OFF},
		{"No", "xYz", B_CONTROL_OFF, B_CONTROL_ON},
	};
	const std::string path = fHome.ConfigHome() + "/" + Prefsfile;
	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.afterAction);
		ASSERT_TRUE(testing_support::WriteFile(path,
			PreferencesFile(testCase.afterAction, testCase.previewAlert)));

		KOVSView view(&fEntries);
		EXPECT_EQ(view.CloseBySelectionBox()->Value(),
			testCase.closeBySelection);
#if TANDREL_LEGACY
		EXPECT_EQ(view.PreviewAlertBox(), nullptr);
		EXPECT_EQ(view.FindView("cpa"), nullptr);
#else
		EXPECT_EQ(view.PreviewAlertBox()->Value(), testCase.previewAlertbox);
#endif
	}
}


TEST_F(EditorTest, MissingPreferencesFileIsWrittenFromTheValues)
{
	strcpy(CmdAfterAction, "No");
	KOVSView view(&fEntries);

	EXPECT_EQ(testing_support::ReadFile(fHome.ConfigHome() + "/" + Prefsfile),
		PreferencesFile("No", "Yes"));
	EXPECT_EQ(view.CloseBySelectionBox()->Value(), B_CONTROL_OFF);
#if !TANDREL_LEGACY
	EXPECT_EQ(view.PreviewAlertBox()->Value(), B_CONTROL_ON);
#endif
}


TEST_F(EditorTest, ConstructionShowsNoEntry)
{
	Add(MakeEntry(0, "first"));
	KOVSView view(&fEntries);

	for (const char* name : {"settAttName", "settLabelStr", "settFunkStr"})
		EXPECT_EQ(TextOf(&view, name), "---") << name;
	for (const char* name : {"lfMF", "trMF"})
		EXPECT_EQ(MarkedIndex(MenuOf(&view, name)), -1) << name;
	EXPECT_EQ(view.ViaSelector()->Menu()->FindMarked(), nullptr);
	EXPECT_FALSE(view.SaveButton()->IsEnabled());
	EXPECT_EQ(view.CurrentIndex(), 0);
}


TEST_F(EditorTest, ControlsHaveTheirFramesMessagesAndLooks)
{
	const uint32 kLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
	const uint32 kNavigable = B_WILL_DRAW | B_NAVIGABLE;
	const BRect kNone;
	const struct {
		const char* name;
		const char* label;
		BRect frame;
		BRect legacyFrame;	// invalid: not in the older build
		uint32 command;		// 0: a menu field
		const char* dividerText;	// NULL: no divider
	} kControls[] = {
		{"lfMF", "Select: ", BRect(10, 7, 220, 27), BRect(10, 7, 220, 27), 0,
			"Select: "},
		{"caa", "Close by selection", BRect(351, 7, 521, 27),
			BRect(351, 7, 521, 27), KOV_CAA, NULL},
		{"cpa", "Preview Alertbox", BRect(351, 27, 521, 47), kNone,
			'atcP', NULL},
		{"use", "Use", BRect(10, 60, 70, 85), BRect(10, 40, 70, 65), KOV_TCU,
			NULL},
		{"settAttName", "Attr:", BRect(80, 60, 210, 85),
			BRect(80, 40, 210, 65), KOV_TCA, "Attr:"},
		{"settLabelStr", "Title:", BRect(220, 60, 521, 85),
			BRect(220, 40, 521, 65), KOV_TCC, "Title:"},
		{"settFunkStr", "FStr: ", BRect(10, 90, 521, 115),
			BRect(10, 70, 521, 95), KOV_TCB, "FStr:"},
		{"reMF", "Via: ", BRect(10, 120, 140, 145), BRect(10, 100, 140, 125),
			0, "Via: "},
		{"trMF", "Replace: ", BRect(10, 120, 260, 145),
			BRect(10, 100, 260, 125), 0, "Replace: "},
		{"save", "save", BRect(431, 120, 517, 145), BRect(431, 100, 517, 125),
			KOV_SAV, NULL},
	};
#if TANDREL_LEGACY
	const bool kLegacy = true;
	const BRect kBoxFrame(4, 35, 535, 165);
	const uint32 kSaveFlags = B_WILL_DRAW | B_NAVIGABLE;
#else
	const bool kLegacy = false;
	const BRect kBoxFrame(4, 35, 535, 187);
	const uint32 kSaveFlags = B_WILL_DRAW | B_NAVIGABLE
		| B_FULL_UPDATE_ON_RESIZE;
#endif

	KOVSView view(&fEntries);
	EXPECT_EQ(view.Frame(), kBoxFrame);
	EXPECT_STREQ(view.Name(), "KovsView");
	EXPECT_EQ(view.ResizingMode(), (uint32)B_FOLLOW_ALL_SIDES);
	EXPECT_EQ(view.Flags(), (uint32)B_WILL_DRAW);
	EXPECT_EQ(view.Border(), B_FANCY_BORDER);
	const rgb_color kBoxColor = {226, 236, 226, 255};
	EXPECT_EQ(view.ViewColor(), kBoxColor);

	int32 attached = 0;
	for (const auto& expected : kControls) {
		SCOPED_TRACE(expected.name);
		const bool isVia = strcmp(expected.name, "reMF") == 0;
		const bool isSave = strcmp(expected.name, "save") == 0;
		BView* control = isVia ? view.ViaSelector()
			: view.FindView(expected.name);
		const BRect frame = kLegacy ? expected.legacyFrame : expected.frame;
		if (!frame.IsValid()) {
			EXPECT_EQ(control, nullptr);
			continue;
		}
		ASSERT_NE(control, nullptr);
		if (!isVia)
			attached++;
		EXPECT_EQ(control->Frame(), frame);
		EXPECT_EQ(control->ResizingMode(),
			isSave ? (uint32)(B_FOLLOW_RIGHT | B_FOLLOW_TOP) : kLeftTop);
		EXPECT_EQ(control->Flags(), isSave ? kSaveFlags : kNavigable);

		float divider = -1;
		if (BMenuField* field = dynamic_cast<BMenuField*>(control)) {
			EXPECT_STREQ(field->Label(), expected.label);
			EXPECT_EQ(field->Alignment(), B_ALIGN_RIGHT);
			const rgb_color kSelectorColor = {226, 236, 226, 0};
			EXPECT_EQ(field->ViewColor(), kSelectorColor);
			divider = field->Divider();
		} else {
			BControl* plain = dynamic_cast<BControl*>(control);
			ASSERT_NE(plain, nullptr);
			EXPECT_STREQ(plain->Label(), expected.label);
			ASSERT_NE(plain->Message(), nullptr);
			EXPECT_EQ(plain->Message()->what, expected.command);
			EXPECT_TRUE(plain->Message()->IsEmpty());
			if (BTextControl* text = dynamic_cast<BTextControl*>(control))
				divider = text->Divider();
		}
		if (expected.dividerText != NULL) {
			EXPECT_FLOAT_EQ(divider,
				view.StringWidth(expected.dividerText) + 5);
		}
	}

	// The Via selector is built but never shown.
	EXPECT_EQ(view.FindView("reMF"), nullptr);
	EXPECT_EQ(view.ViaSelector()->Parent(), nullptr);
	EXPECT_EQ(view.CountChildren(), attached);
}


TEST_F(EditorTest, ModeMenusCarryTheirValues)
{
	const struct {
		const char* name;
		uint32 command;
		const char* field;
		std::vector<std::string> labels;
		const char* menuName;
	} kMenus[] = {
		{"reMF", KOV_TCM, "emode", {"None", "Browser", "Edit"}, "--"},
		{"trMF", KOV_TCT, "replMode",
			{"None", "SPACE to PLUS", "SPACE to UNDERBAR"}, "---"},
	};
	KOVSView view(&fEntries);
	EXPECT_STREQ(MenuOf(&view, "lfMF")->Name(), "-----");
	for (const auto& expected : kMenus) {
		SCOPED_TRACE(expected.name);
		BMenu* menu = strcmp(expected.name, "reMF") == 0
			? view.ViaSelector()->Menu() : MenuOf(&view, expected.name);
		EXPECT_STREQ(menu->Name(), expected.menuName);
		EXPECT_TRUE(menu->IsRadioMode());
		EXPECT_TRUE(menu->IsLabelFromMarked());
		EXPECT_EQ(ItemLabels(menu), expected.labels);
		for (int32 i = 0; i < menu->CountItems(); i++) {
			int32 value = -1;
			EXPECT_EQ(menu->ItemAt(i)->Message()->what, expected.command);
			EXPECT_EQ(menu->ItemAt(i)->Message()->FindInt32(expected.field,
				&value), B_OK);
			EXPECT_EQ(value, i);
		}
	}
}


TEST_F(EditorTest, LegacyColorsReachTheBoxAndItsEightControls)
{
	const rgb_color kMenuColor = {216, 216, 216, 255};
	KOVSView view(&fEntries);
	view.SetBorder(B_PLAIN_BORDER);
	view.ApplyLegacyColors(kMenuColor);

	EXPECT_EQ(view.Border(), B_FANCY_BORDER);
	EXPECT_EQ(view.ViewColor(), kMenuColor);
	for (const char* name : {"settAttName", "settLabelStr", "settFunkStr",
			"lfMF", "trMF", "use", "caa"}) {
		EXPECT_EQ(view.FindView(name)->ViewColor(), kMenuColor) << name;
	}
	EXPECT_EQ(view.ViaSelector()->ViewColor(), kMenuColor);
	EXPECT_NE(view.SaveButton()->ViewColor(), kMenuColor);
}


// Showing an entry

TEST_F(EditorTest, ShowStructPutsTheEntryIntoTheControls)
{
	Add(MakeEntry(0, "first", "Audio:Artist", "http://a/$DATA$", 1, 2));
	Add(MakeEntry(1, "second", "META:url", "$DATA$", 2, 1));
	Open();
	Locked([&] {
		EXPECT_EQ(TextOf(fEditor, "settAttName"), "Audio:Artist");
		EXPECT_EQ(MarkedIndex(EntryMenu()), 0);

		fEditor->ShowStruct(1);
		EXPECT_EQ(fEditor->CurrentIndex(), 1);
		EXPECT_EQ(TextOf(fEditor, "settAttName"), "META:url");
		EXPECT_EQ(TextOf(fEditor, "settLabelStr"), "second");
		EXPECT_EQ(TextOf(fEditor, "settFunkStr"), "$DATA$");
		EXPECT_EQ(MarkedIndex(EntryMenu()), 1);
		EXPECT_EQ(MarkedIndex(fEditor->ViaSelector()->Menu()), 2);
		EXPECT_EQ(MarkedIndex(MenuOf(fEditor, "trMF")), 1);
		EXPECT_EQ(static_cast<BCheckBox*>(fEditor->FindView("use"))->Value(),
			B_CONTROL_OFF);
		EXPECT_FALSE(SaveEnabled());
	});
	EXPECT_EQ(Snapshot("lfMF").shownLabel,
		std::optional<std::string>("     second"));
	EXPECT_EQ(Snapshot("trMF").shownLabel,
		std::optional<std::string>("SPACE to PLUS"));
}


TEST_F(EditorTest, ShowStructAtAndAboveTheCount)
{
	Add(MakeEntry(0, "first", "Audio:Artist"));
	Add(MakeEntry(0, "second", "Audio:Title"));
	Open();
	Locked([&] {
		fEditor->ShowStruct(1);

		// Above the count: entry 0.
		fEditor->ShowStruct(3);
		EXPECT_EQ(fEditor->CurrentIndex(), 0);
		EXPECT_EQ(TextOf(fEditor, "settAttName"), "Audio:Artist");

		// At the count: nothing shown, and nothing to change or delete.
		fEditor->ShowStruct(1);
		fEditor->ShowStruct(2);
		EXPECT_EQ(fEditor->CurrentIndex(), 2);
		EXPECT_EQ(TextOf(fEditor, "settAttName"), "Audio:Title");
		EXPECT_EQ(MarkedIndex(EntryMenu()), 1);

		static_cast<BTextControl*>(fEditor->FindView("settAttName"))
			->SetText("changed");
		Change(KOV_TCA);
		EXPECT_STREQ(Entry(1)->attName, "Audio:Title");
		EXPECT_FALSE(SaveEnabled());

		fEditor->ShowStruct(2);
		fEditor->DeleteThisStruct();
		EXPECT_EQ(List()->CountItems(), 2);
		EXPECT_EQ(fEditor->CurrentIndex(), 0);
	});
}


TEST_F(EditorTest, ModesAboveTwoMarkNoItemAndAreKept)
{
	Add(MakeEntry(0, "usual", "Audio:Artist", "x", 1, 1));
	Add(MakeEntry(0, "odd", "Audio:Title", "y", 3, 200));
	Open();
	Locked([&] {
		fEditor->ShowStruct(1);
		EXPECT_EQ(fEditor->ViaSelector()->Menu()->FindMarked(), nullptr);
		EXPECT_EQ(MenuOf(fEditor, "trMF")->FindMarked(), nullptr);

		Change(KOV_TCA);
		EXPECT_EQ(Entry(1)->emode, 3);
		EXPECT_EQ(Entry(1)->replMode, 200);
	});
	EXPECT_EQ(Snapshot("trMF").shownLabel, std::optional<std::string>("---"));
}


// Adding and deleting

TEST_F(EditorTest, AddNewOnAnEmptyList)
{
	Open();
	Locked([&] {
		fEditor->AddNewStruct();

		ASSERT_EQ(List()->CountItems(), 1);
		const LinkStruct* entry = Entry(0);
		EXPECT_EQ(entry->inactive, 0);
		EXPECT_EQ(entry->emode, 1);
		EXPECT_EQ(entry->replMode, 0);
		EXPECT_STREQ(entry->attName, "new:attr");
		EXPECT_STREQ(entry->labelStr, "new_title");
		EXPECT_STREQ(entry->funkStr, "new_functionstring");

		EXPECT_EQ(ItemLabels(EntryMenu()), (std::vector<std::string>{
			" *   new_title", kSeparator, "Add New", "Delete this"}));
		EXPECT_EQ(MarkedIndex(EntryMenu()), 0);
		EXPECT_TRUE(KOVSView::IsEntryItem(EntryMenu()->ItemAt(0)->Message()));
		EXPECT_EQ(TextOf(fEditor, "settFunkStr"), "new_functionstring");
		EXPECT_EQ(MarkedIndex(fEditor->ViaSelector()->Menu()), 1);
		EXPECT_EQ(fEditor->CurrentIndex(), 0);
		// A new entry is a change to save.
		EXPECT_TRUE(SaveEnabled());
	});
}


TEST_F(EditorTest, DeletingTheOnlyEntryThenChangesAreIgnored)
{
	Add(MakeEntry(0, "only", "Audio:Artist"));
	Open();
	Locked([&] {
		fEditor->DeleteThisStruct();

		EXPECT_TRUE(List()->IsEmpty());
		EXPECT_EQ(ItemLabels(EntryMenu()),
			(std::vector<std::string>{kSeparator, "Add New", "Delete this"}));
		EXPECT_EQ(TextOf(fEditor, "settAttName"), "Audio:Artist");
		// The empty list is a change to save.
		EXPECT_TRUE(SaveEnabled());
		fEditor->SaveButton()->SetEnabled(false);

		for (uint32 what : {KOV_TCA, KOV_TCB, KOV_TCC, KOV_TCM, KOV_TCT,
				KOV_TCU}) {
			Change(what);
		}
		EXPECT_FALSE(SaveEnabled());
		EXPECT_TRUE(List()->IsEmpty());

		// Deleting on the empty list only rebuilds the menu: nothing to save.
		fEditor->DeleteThisStruct();
		EXPECT_EQ(EntryMenu()->CountItems(), 3);
		EXPECT_FALSE(SaveEnabled());
	});
}


TEST_F(EditorTest, DeletingEntryKShowsEntryZero)
{
	Add(MakeEntry(0, "zero", "A:zero"));
	Add(MakeEntry(1, "one", "A:one"));
	Add(MakeEntry(0, "two", "A:two"));
	Open();
	Locked([&] {
		fEditor->ShowStruct(1);
		fEditor->DeleteThisStruct();

		ASSERT_EQ(List()->CountItems(), 2);
		EXPECT_STREQ(Entry(1)->attName, "A:two");
		EXPECT_EQ(ItemLabels(EntryMenu()), (std::vector<std::string>{
			" *   zero", " *   two", kSeparator, "Add New", "Delete this"}));
		EXPECT_EQ(MarkedIndex(EntryMenu()), 0);
		EXPECT_EQ(fEditor->CurrentIndex(), 0);
		EXPECT_EQ(TextOf(fEditor, "settAttName"), "A:zero");
		// The rebuilt selector keeps its place in the box.
		EXPECT_STREQ(fEditor->ChildAt(0)->Name(), "lfMF");

		int32 num = -1;
		EXPECT_EQ(EntryMenu()->ItemAt(1)->Message()->FindInt32("num", &num),
			B_OK);
		EXPECT_EQ(num, 1);
		EXPECT_TRUE(SaveEnabled());
	});
}


// Changing the entry on show

TEST_F(EditorTest, StoredTextsAreCutToTheirFieldsInBytes)
{
	const struct {
		const char* control;
		uint32 command;
		size_t length;
		size_t stored;
	} kCases[] = {
		{"settAttName", KOV_TCA, 31, 31},
		{"settAttName", KOV_TCA, 40, 31},
		{"settLabelStr", KOV_TCC, 255, 255},
		{"settLabelStr", KOV_TCC, 300, 255},
		{"settFunkStr", KOV_TCB, 300, 255},
	};
	Add(MakeEntry(0, "label", "Audio:Artist", "funk"));
	Open();
	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testing::Message() << testCase.control << " "
			<< testCase.length);
		Locked([&] {
			LinkStruct before = *Entry(0);
			std::string text(testCase.length, 'a');
			text[0] = 'x';
			BTextControl* control = static_cast<BTextControl*>(
				fEditor->FindView(testCase.control));
			control->SetText(text.c_str());
			Change(testCase.command);

			const LinkStruct* entry = Entry(0);
			const char* stored = testCase.command == KOV_TCA ? entry->attName
				: testCase.command == KOV_TCB ? entry->funkStr
				: entry->labelStr;
			EXPECT_EQ(std::string(stored), text.substr(0, testCase.stored));
			EXPECT_EQ(std::string(control->Text()), text);
			// Each change touches its own field only.
			if (testCase.command != KOV_TCA) {
				EXPECT_STREQ(entry->attName, before.attName);
			}
			if (testCase.command != KOV_TCC) {
				EXPECT_STREQ(entry->labelStr, before.labelStr);
			}
			if (testCase.command != KOV_TCB) {
				EXPECT_STREQ(entry->funkStr, before.funkStr);
			}
			EXPECT_EQ(entry->replMode, before.replMode);
		});
	}
}


// A cut never splits a character: the stored text is the longest run of
// whole characters that fits the field's bytes.
TEST_F(EditorTest, StoredTextsAreCutAtWholeCharacters)
{
	const std::string a2 = "\xc3\xa4";			// two bytes
	const std::string euro = "\xe2\x82\xac";		// three bytes
	const std::string clef = "\xf0\x9d\x84\x9e";	// four bytes
	// After a prefix of whole ASCII bytes, when one is given.
	auto times = [](const std::string& text, size_t count,
			const char* prefix = "") {
		std::string result = prefix;
		for (size_t i = 0; i < count; i++)
			result += text;
		return result;
	};
	const struct {
		const char* control;
		uint32 command;
		std::string typed;
		std::string stored;
	} kCases[] = {
		{"settAttName", KOV_TCA, times(a2, 20), times(a2, 15)},
		{"settAttName", KOV_TCA, times(a2, 20, "a"), times(a2, 15, "a")},
		{"settAttName", KOV_TCA, times(euro, 11), times(euro, 10)},
		{"settAttName", KOV_TCA, times(clef, 8, "abc"), times(clef, 7, "abc")},
		{"settAttName", KOV_TCA, times(clef, 8, "abcd"), times(clef, 6, "abcd")},
		{"settLabelStr", KOV_TCC, times(a2, 200), times(a2, 127)},
		{"settLabelStr", KOV_TCC, times(euro, 100), times(euro, 85)},
		{"settFunkStr", KOV_TCB, times(clef, 70, "x"), times(clef, 63, "x")},
		{"settFunkStr", KOV_TCB, times(a2, 127) + "b", times(a2, 127) + "b"},
	};
	Add(MakeEntry(0, "label", "Audio:Artist", "funk"));
	Open();
	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testing::Message() << testCase.control << " "
			<< testCase.typed.size());
		Locked([&] {
			static_cast<BTextControl*>(fEditor->FindView(testCase.control))
				->SetText(testCase.typed.c_str());
			Change(testCase.command);
			const LinkStruct* entry = Entry(0);
			const char* stored = testCase.command == KOV_TCA ? entry->attName
				: testCase.command == KOV_TCB ? entry->funkStr
				: entry->labelStr;
			EXPECT_EQ(std::string(stored), testCase.stored);
		});
	}
}


std::vector<std::string> sAlerts;

int32
RecordAlert(const char* text)
{
	sAlerts.push_back(text);
	return 0;
}


// A text with "]" is stored as typed; one the entry list file would read
// back as other fields is refused with an alert, and the field shows what
// is stored again.
TEST_F(EditorTest, TextsTheFileCannotGiveBackAreRefused)
{
	sAlerts.clear();
	Add(MakeEntry(0, "label", "Audio:Artist", "http://x/?q=$DATA$"));
	Open();
	Locked([&] { fEditor->SetAlertFunction(RecordAlert); });

	Script({{"op", "text"}, {"view", "settAttName"}, {"text", "b],[1"},
		{"commit", true}});
	ASSERT_EQ(sAlerts.size(), 1u);
	EXPECT_NE(sAlerts[0].find("attribute"), std::string::npos) << sAlerts[0];
	Locked([&] { EXPECT_STREQ(Entry(0)->attName, "Audio:Artist"); });
	EXPECT_EQ(Snapshot("settAttName").text,
		std::optional<std::string>("Audio:Artist"));
	EXPECT_EQ(Snapshot("save").enabled, false);

	const struct {
		const char* view;
		const char* text;
	} kStored[] = {
		{"settLabelStr", "Tracks],[by: $DATA$"},
		{"settFunkStr", "http://[::1]/?a[]=1&q=$DATA$"},
		{"settAttName", "odd]"},
	};
	for (const auto& stored : kStored) {
		Script({{"op", "text"}, {"view", stored.view}, {"text", stored.text},
			{"commit", true}});
	}
	EXPECT_EQ(sAlerts.size(), 1u);
	Locked([&] {
		EXPECT_STREQ(Entry(0)->labelStr, "Tracks],[by: $DATA$");
		EXPECT_STREQ(Entry(0)->funkStr, "http://[::1]/?a[]=1&q=$DATA$");
		EXPECT_STREQ(Entry(0)->attName, "odd]");
	});
	EXPECT_EQ(Snapshot("save").enabled, true);
}


// Each entry is one line of the entry list file, so a stored text never
// holds a line break.
TEST_F(EditorTest, LineBreaksAreStoredAsSpaces)
{
	Add(MakeEntry(0, "label"));
	Open();
	Locked([&] {
		const struct {
			const char* control;
			uint32 command;
		} kFields[] = {
			{"settAttName", KOV_TCA},
			{"settLabelStr", KOV_TCC},
			{"settFunkStr", KOV_TCB},
		};
		for (const auto& field : kFields) {
			static_cast<BTextControl*>(fEditor->FindView(field.control))
				->SetText("one\ntwo\r\nthree");
			Change(field.command);
		}
		EXPECT_STREQ(Entry(0)->attName, "one two  three");
		EXPECT_STREQ(Entry(0)->labelStr, "one two  three");
		EXPECT_STREQ(Entry(0)->funkStr, "one two  three");
		EXPECT_EQ(ItemLabels(EntryMenu())[0], " *   one twothree");
	});
}


TEST_F(EditorTest, ModeMessagesStoreTheirLowByteOrZero)
{
	const struct {
		uint32 command;
		const char* field;
		bool present;
		int32 value;
		uint8 stored;
	} kCases[] = {
		{KOV_TCM, "emode", true, 2, 2},
		{KOV_TCM, "emode", false, 0, 0},
		{KOV_TCT, "replMode", true, 1, 1},
		{KOV_TCT, "replMode", true, 258, 2},
		{KOV_TCT, "replMode", false, 0, 0},
	};
	Add(MakeEntry(0, "label", "Audio:Artist", "funk", 1, 1));
	Open();
	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testing::Message() << testCase.field << " "
			<< testCase.value << (testCase.present ? "" : " (absent)"));
		Locked([&] {
			Entry(0)->emode = 7;
			Entry(0)->replMode = 7;
			BMessage message(testCase.command);
			if (testCase.present)
				message.AddInt32(testCase.field, testCase.value);
			fEditor->ChangeStruct(&message);

			uint8 stored = testCase.command == KOV_TCM ? Entry(0)->emode
				: Entry(0)->replMode;
			EXPECT_EQ(stored, testCase.stored);
			EXPECT_EQ(testCase.command == KOV_TCM ? Entry(0)->replMode
				: Entry(0)->emode, 7);
			EXPECT_TRUE(SaveEnabled());
		});
	}
}


TEST_F(EditorTest, TitleChangeRenamesTheItem)
{
	Add(MakeEntry(0, "zero"));
	Add(MakeEntry(1, "one"));
	Open();
	Locked([&] {
		fEditor->ShowStruct(1);
		static_cast<BTextControl*>(fEditor->FindView("settLabelStr"))
			->SetText("open Url: $DATA$");
		Change(KOV_TCC);

		EXPECT_STREQ(Entry(1)->labelStr, "open Url: $DATA$");
		EXPECT_EQ(ItemLabels(EntryMenu())[1], "     open Url ");
		EXPECT_EQ(ItemLabels(EntryMenu())[0], " *   zero");
		EXPECT_EQ(MarkedIndex(EntryMenu()), 1);
		EXPECT_TRUE(SaveEnabled());
	});
}


// Through the controls, as the user works them

TEST_F(EditorTest, UseOffMarksTheEntryInactive)
{
	Add(MakeEntry(0, "Lyrics : $DATA$"));
	Add(MakeEntry(0, "other"));
	Open();

	Script({{"op", "click"}, {"view", "use"}});
	Locked([&] {
		EXPECT_EQ(Entry(0)->inactive, 1);
		EXPECT_EQ(ItemLabels(EntryMenu())[0], "     Lyrics");
		EXPECT_EQ(MarkedIndex(EntryMenu()), 0);
		EXPECT_TRUE(SaveEnabled());
	});

	Script({{"op", "click"}, {"view", "use"}});
	Locked([&] {
		EXPECT_EQ(Entry(0)->inactive, 0);
		EXPECT_EQ(ItemLabels(EntryMenu())[0], " *   Lyrics");
		EXPECT_EQ(Entry(1)->inactive, 0);
	});
}


TEST_F(EditorTest, UserChoosesChangesAndSavesAnEntry)
{
	Add(MakeEntry(0, "zero", "A:zero"));
	Add(MakeEntry(0, "one", "A:one", "http://one/$DATA$", 1, 0));
	Open();

	Script({{"op", "choose"}, {"view", "lfMF"}, {"item", " *   one"}});
	EXPECT_EQ(Snapshot("settAttName").text, std::optional<std::string>("A:one"));
	EXPECT_EQ(Snapshot("save").enabled, false);

	Script({{"op", "text"}, {"view", "settAttName"}, {"text", "Audio:Album"},
		{"commit", true}});
	Script({{"op", "choose"}, {"view", "trMF"}, {"item", "SPACE to UNDERBAR"}});
	Locked([&] {
		EXPECT_STREQ(Entry(1)->attName, "Audio:Album");
		EXPECT_EQ(Entry(1)->replMode, 2);
		EXPECT_STREQ(Entry(0)->attName, "A:zero");
	});
	EXPECT_EQ(Snapshot("save").enabled, true);

	// Changes stay in memory until the user saves them.
	const std::string before = testing_support::ReadFile(ConfigPath());
	EXPECT_EQ(before, EntryListFile(fEntries));

	Script({{"op", "click"}, {"view", "save"}});
	EXPECT_EQ(Snapshot("save").enabled, false);
	EXPECT_EQ(testing_support::ReadFile(ConfigPath()),
		"; --  \n; --  \n"
		"[0],[1],[zero],[A:zero],[0],[http://example.org/?q=$DATA$] \n"
		"[0],[1],[one],[Audio:Album],[2],[http://one/$DATA$] \n"
		"; --");

	Script({{"op", "choose"}, {"view", "lfMF"}, {"item", "Add New"}});
	Script({{"op", "choose"}, {"view", "lfMF"}, {"item", "Delete this"}});
	Locked([&] {
		EXPECT_EQ(List()->CountItems(), 2);
		EXPECT_EQ(fEditor->CurrentIndex(), 0);
	});
	EXPECT_EQ(Snapshot("lfMF").shownLabel,
		std::optional<std::string>(" *   zero"));
}


// With 800 entries or more, an entry's own item selects that entry, however
// its index compares with the numbers of the two command items.
TEST_F(EditorTest, EntryItemsSelectTheirEntryAtAnyIndex)
{
	const int32 kCount = 1000;
	for (int32 i = 0; i < kCount; i++) {
		BString label;
		label << "entry " << i;
		Add(MakeEntry(0, label.String()));
	}
	Open();

	for (int32 index : {799, 800, 850, 899, 999}) {
		SCOPED_TRACE(index);
		Script({{"op", "choose"}, {"view", "lfMF"}, {"item_index", index}});
		Locked([&] {
			EXPECT_EQ(List()->CountItems(), kCount);
			EXPECT_EQ(fEditor->CurrentIndex(), index);
			EXPECT_EQ(MarkedIndex(EntryMenu()), index);
		});
		BString label;
		label << "entry " << index;
		EXPECT_EQ(Snapshot("settLabelStr").text,
			std::optional<std::string>(label.String()));
	}

	Script({{"op", "choose"}, {"view", "lfMF"}, {"item", "Add New"}});
	Locked([&] {
		EXPECT_EQ(List()->CountItems(), kCount + 1);
		EXPECT_EQ(fEditor->CurrentIndex(), kCount);
	});
	Script({{"op", "choose"}, {"view", "lfMF"}, {"item", "Delete this"}});
	Locked([&] {
		EXPECT_EQ(List()->CountItems(), kCount);
		EXPECT_EQ(fEditor->CurrentIndex(), 0);
	});
}


// Real input: keys, clicks and the wheel as the window system hands them
// to the display.

#if TANDREL_LEGACY
#	define EditorInputTest LegacyEditorInputTest
#endif


class EditorInputTest : public EditorTest {
protected:
	void SetUp() override
	{
		EditorTest::SetUp();
		Add(MakeEntry(0, "zero", "A:zero"));
		Add(MakeEntry(0, "one", "A:one"));
		Add(MakeEntry(0, "two", "A:two"));
		Open();
	}

	void Keys(const char* keys) { Script({{"op", "key"}, {"keys", keys}}); }

	// Gives the menu field the focus as a click does, and closes the menu
	// the click opened.
	void FocusMenuField(const char* name)
	{
		Script({{"op", "mouse"}, {"view", name}});
		Keys("Escape");
		ASSERT_TRUE(WindowShown());
	}

	bool WindowShown()
	{
		for (const BPrivate::WindowSnapshot& window
				: BPrivate::WindowRegistry::Windows()) {
			if (window.title == "TandrelOptions")
				return window.shown;
		}
		return false;
	}

	// The entry list and the editor as they were at the start.
	void ExpectUntouched()
	{
		Locked([&] {
			EXPECT_EQ(List()->CountItems(), 3);
			EXPECT_EQ(fEditor->CurrentIndex(), 0);
			EXPECT_EQ(MarkedIndex(EntryMenu()), 0);
			EXPECT_EQ(Entry(0)->replMode, 0);
			EXPECT_FALSE(SaveEnabled());
		});
	}
};

TEST_F(EditorInputTest, KeysOnAClosedMenuFieldOnlyOpenIt)
{
	for (const char* field : {"lfMF", "trMF"}) {
		SCOPED_TRACE(field);
		FocusMenuField(field);
		for (const char* key : {"d", "a", "n", "End", "Home", "PgDown",
				"PgUp", "Shift+D"}) {
			SCOPED_TRACE(key);
			Keys(key);
			ExpectUntouched();
		}
		// Up and Down open the menu and choose nothing; Escape closes it
		// again and leaves the window.
		for (const char* key : {"Down", "Up", "Space", "Return", "Right"}) {
			SCOPED_TRACE(key);
			Keys(key);
			ExpectUntouched();
			Keys("Escape");
			ASSERT_TRUE(WindowShown());
			ExpectUntouched();
		}
	}
}


TEST_F(EditorInputTest, TheOpenMenuChoosesTheHighlightedItem)
{
	FocusMenuField("lfMF");
	Keys("Down");
	Keys("Down");
	Keys("Return");
	Locked([&] {
		EXPECT_EQ(fEditor->CurrentIndex(), 1);
		EXPECT_EQ(List()->CountItems(), 3);
	});
	EXPECT_EQ(Snapshot("settAttName").text, std::optional<std::string>("A:one"));

	FocusMenuField("trMF");
	Keys("Down");
	Keys("Down");
	Keys("Return");
	Locked([&] { EXPECT_EQ(Entry(1)->replMode, 1); });
	EXPECT_TRUE(Snapshot("save").enabled);

	// From entry 1, past entry 2 and the separator: "Add New", once.
	FocusMenuField("lfMF");
	for (const char* key : {"Down", "Down", "Down", "Return"})
		Keys(key);
	Locked([&] {
		EXPECT_EQ(List()->CountItems(), 4);
		EXPECT_EQ(fEditor->CurrentIndex(), 3);
	});
}


TEST_F(EditorInputTest, TheWheelOverAClosedMenuFieldDoesNothing)
{
	for (const char* field : {"lfMF", "trMF"}) {
		SCOPED_TRACE(field);
		for (int32 steps : {-1, -1, -3, 1, 1, 5}) {
			Script({{"op", "wheel"}, {"view", field}, {"steps", steps}});
			ExpectUntouched();
		}
		FocusMenuField(field);
		Script({{"op", "wheel"}, {"view", field}, {"steps", -2}});
		ExpectUntouched();
	}
}


// Typing in a field and then opening the menu commits the text, which
// renames the item in the menu just opened: the highlight stays where it
// was, and the choice is the highlighted item.
TEST_F(EditorInputTest, AnItemRenamedWhileItsMenuIsOpenKeepsItsPlace)
{
	Script({{"op", "mouse"}, {"view", "settLabelStr"}});
	Keys("End");
	for (const char* key : {"X", "Y"})
		Keys(key);
	Script({{"op", "mouse"}, {"view", "lfMF"}});
	Locked([&] {
		EXPECT_STREQ(Entry(0)->labelStr, "zeroxy");
		EXPECT_EQ(ItemLabels(EntryMenu())[0], " *   zeroxy");
	});
	Keys("Down");
	Keys("Down");
	Keys("Return");
	Locked([&] {
		EXPECT_EQ(fEditor->CurrentIndex(), 2);
		EXPECT_EQ(MarkedIndex(EntryMenu()), 2);
	});
	EXPECT_EQ(Snapshot("settAttName").text, std::optional<std::string>("A:two"));
	EXPECT_EQ(Snapshot("lfMF").shownLabel,
		std::optional<std::string>(" *   two"));
}


// What the editor stores reaches the file and comes back as typed after a
// new start: texts holding "]" (also "],["), an attribute cut at its last
// whole character, and an entry deleted through the open menu, which is a
// change "save" takes.
TEST_F(EditorInputTest, EditsComeBackAsTypedAfterASaveAndANewStart)
{
	// Entry 2, then past the separator and "Add New" to "Delete this":
	// one Return in the open menu is one choice.
	FocusMenuField("lfMF");
	for (const char* key : {"Down", "Down", "Down", "Return"})
		Keys(key);
	Locked([&] { EXPECT_EQ(fEditor->CurrentIndex(), 2); });
	FocusMenuField("lfMF");
	for (const char* key : {"Down", "Down", "Down", "Return"})
		Keys(key);
	Locked([&] {
		ASSERT_EQ(List()->CountItems(), 2);
		EXPECT_EQ(fEditor->CurrentIndex(), 0);
	});

	std::string umlauts;
	for (int i = 0; i < 20; i++)
		umlauts += "\xc3\xa4";
	const std::string stored = umlauts.substr(0, 30);
	Script({{"op", "text"}, {"view", "settLabelStr"},
		{"text", "Wiki [de]: $DATA$"}, {"commit", true}});
	Script({{"op", "text"}, {"view", "settFunkStr"},
		{"text", "http://[::1]/?a[]=1&q=$DATA$"}, {"commit", true}});
	Script({{"op", "text"}, {"view", "settAttName"}, {"text", umlauts},
		{"commit", true}});
	Script({{"op", "choose"}, {"view", "lfMF"}, {"item_index", 1}});
	Script({{"op", "text"}, {"view", "settLabelStr"},
		{"text", "Tracks],[by: $DATA$"}, {"commit", true}});
	Script({{"op", "click"}, {"view", "save"}});

	EXPECT_EQ(testing_support::ReadFile(ConfigPath()),
		"; --  \n; --  \n"
		"[0],[1],[Wiki [de]: $DATA$],[" + stored
			+ "],[0],[http://[::1]/?a[]=1&q=$DATA$] \n"
		"[0],[1],[Tracks],[by: $DATA$],[A:one],[0],"
			"[http://example.org/?q=$DATA$] \n"
		"; --");

	ASSERT_TRUE(fWindow->Lock());
	fWindow->Quit();
	fWindow = NULL;
	KOVWindow* again = new KOVWindow();
	ASSERT_TRUE(again->Lock());
	EXPECT_EQ(again->StructList->CountItems(), 2);
	if (again->StructList->CountItems() == 2) {
		const LinkStruct* first
			= static_cast<const LinkStruct*>(again->StructList->ItemAt(0));
		const LinkStruct* second
			= static_cast<const LinkStruct*>(again->StructList->ItemAt(1));
		EXPECT_STREQ(first->labelStr, "Wiki [de]: $DATA$");
		EXPECT_EQ(std::string(first->attName), stored);
		EXPECT_STREQ(first->funkStr, "http://[::1]/?a[]=1&q=$DATA$");
		EXPECT_STREQ(second->labelStr, "Tracks],[by: $DATA$");
		EXPECT_STREQ(second->attName, "A:one");
		EXPECT_STREQ(second->funkStr, "http://example.org/?q=$DATA$");
	}
	again->Quit();
}


// Deleting every entry is a change to save on its own: the file then holds
// no entry, and neither does the list of the next start.
TEST_F(EditorInputTest, ADeletedLastEntryIsSavedAndStaysDeleted)
{
	for (int i = 0; i < 3; i++)
		Script({{"op", "choose"}, {"view", "lfMF"}, {"item", "Delete this"}});
	Locked([&] { EXPECT_TRUE(List()->IsEmpty()); });
	EXPECT_EQ(Snapshot("save").enabled, true);
	Script({{"op", "click"}, {"view", "save"}});
	EXPECT_EQ(testing_support::ReadFile(ConfigPath()), "; --  \n; --  \n; --");

	ASSERT_TRUE(fWindow->Lock());
	fWindow->Quit();
	fWindow = NULL;
	KOVWindow* again = new KOVWindow();
	ASSERT_TRUE(again->Lock());
	EXPECT_TRUE(again->StructList->IsEmpty());
	EXPECT_EQ(again->SettsInstalled(), 1);
	again->Quit();
}


// Return presses the focused button, Escape and Ctrl+W close the window.
TEST_F(EditorInputTest, WindowKeys)
{
	Script({{"op", "text"}, {"view", "settAttName"}, {"text", "A:changed"},
		{"commit", true}});
	EXPECT_TRUE(Snapshot("save").enabled);
	// The focus goes from the Replace field on to "save".
	FocusMenuField("trMF");
	Keys("Tab");
	Keys("Return");
	EXPECT_FALSE(Snapshot("save").enabled);
	ASSERT_TRUE(WindowShown());

	Keys("Escape");
	EXPECT_TRUE(BPrivate::ScriptDriver::WaitForIdle(60000000));
	EXPECT_FALSE(WindowShown());
	fWindow = NULL;
}


TEST_F(EditorInputTest, CtrlWClosesTheWindow)
{
	Script({{"op", "mouse"}, {"view", "settFunkStr"}});
	Keys("Ctrl+W");
	EXPECT_TRUE(BPrivate::ScriptDriver::WaitForIdle(60000000));
	EXPECT_FALSE(WindowShown());
	fWindow = NULL;
}


// Escape dismisses an alert through its only button, as Return does on
// that button, which has the focus.
TEST_F(EditorInputTest, EscapeAndReturnDismissAnAlert)
{
	for (const char* key : {"Escape", "Return"}) {
		SCOPED_TRACE(key);
		std::atomic<int32> pressed(-1);
		std::thread shower([&] {
			pressed = (new BAlert("--", "notice", " OK ", NULL, NULL,
				B_WIDTH_AS_USUAL, B_INFO_ALERT))->Go();
		});
		int32 alert = -1;
		for (int tries = 0; alert < 0 && tries < 500; tries++) {
			for (const BPrivate::WindowSnapshot& window
					: BPrivate::WindowRegistry::Windows()) {
				if (window.isAlert && window.shown)
					alert = window.token;
			}
			if (alert < 0)
				snooze(10000);
		}
		ASSERT_GE(alert, 0);
		ASSERT_TRUE(BPrivate::ScriptDriver::WaitForIdle(60000000));
		json reply = BPrivate::ScriptDriver::Execute(
			{{"op", "key"}, {"window", alert}, {"keys", key}});
		EXPECT_TRUE(reply.value("ok", false)) << reply;
		for (int tries = 0; pressed < 0 && tries < 300; tries++)
			snooze(10000);
		if (pressed < 0) {
			ADD_FAILURE() << "the alert is still up";
			BPrivate::ScriptDriver::Execute(
				{{"op", "press"}, {"window", alert}, {"button", 0}});
		}
		shower.join();
		EXPECT_EQ(pressed, 0);
	}
}
