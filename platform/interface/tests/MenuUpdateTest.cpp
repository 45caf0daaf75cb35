// A menu changed item by item while its window is locked reaches the display
// as one update, filled when the lock is released, in the order the model
// changed; without the lock every change goes out at once.

#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <StringView.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "DisplayLink.h"
#include "InterfaceTestSupport.h"


using BPrivate::DisplayCommand;
using BPrivate::DisplayLink;
using namespace interface_test;


namespace {


const int32 kItems = 300;


// What the display was told about one view, in the order it was told.
struct Sent {
	enum Kind { kUpdate, kOther } kind;
	int32		view;
	size_t		items;
	std::string	shownLabel;
};


class MenuUpdateTest : public testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new RecordingWindow("menus");
		fMenu = new BPopUpMenu("none yet");
		fField = new BMenuField(BRect(10, 10, 260, 35), "field", "Entry: ",
			fMenu);
		fStatus = new BStringView(BRect(10, 50, 260, 70), "status", "");
		fWindow->AddChild(fField);
		fWindow->AddChild(fStatus);
		fWindow->Show();
		WaitUntilIdle();
		BPrivate::ViewSnapshot root = TreeOf(fWindow->Token());
		fFieldToken = FindSnapshot(root, "field")->token;
		fStatusToken = FindSnapshot(root, "status")->token;
		DisplayLink::SetCommandObserver([this](const DisplayCommand& command) {
			std::lock_guard<std::mutex> guard(fLock);
			if (auto* update = std::get_if<BPrivate::UpdateViewCommand>(
					&command)) {
				fSent.push_back(Sent{Sent::kUpdate, update->view,
					update->state.items.size(), update->state.shownLabel});
			} else if (auto* removal = std::get_if<BPrivate::RemoveViewCommand>(
					&command))
				fSent.push_back(Sent{Sent::kOther, removal->view, 0, ""});
		});
	}

	void TearDown() override
	{
		DisplayLink::SetCommandObserver({});
		QuitWindow(fWindow);
	}

	std::vector<Sent> TakeSent()
	{
		std::lock_guard<std::mutex> guard(fLock);
		std::vector<Sent> sent;
		sent.swap(fSent);
		return sent;
	}

	void Fill(int32 count)
	{
		for (int32 i = 0; i < count; i++) {
			std::string label = "Item " + std::to_string(i);
			fMenu->AddItem(new BMenuItem(label.c_str(), NULL));
		}
	}

	RecordingWindow*	fWindow;
	BPopUpMenu*			fMenu;
	BMenuField*			fField;
	BStringView*		fStatus;
	int32				fFieldToken = 0;
	int32				fStatusToken = 0;

	std::mutex			fLock;
	std::vector<Sent>	fSent;
};

} // namespace


TEST_F(MenuUpdateTest, FilledUnderTheLockItGoesOutOnceWithEveryItem)
{
	ASSERT_TRUE(fWindow->Lock());
	Fill(kItems);
	fMenu->ItemAt(150)->SetMarked(true);
	EXPECT_TRUE(TakeSent().empty());
	fWindow->Unlock();

	std::vector<Sent> sent = TakeSent();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].view, fFieldToken);
	EXPECT_EQ(sent[0].items, size_t(kItems));
	EXPECT_EQ(sent[0].shownLabel, "Item 150");
	EXPECT_STREQ(fField->MenuItem()->Label(), "Item 150");
}


TEST_F(MenuUpdateTest, RebuiltByTheWindowsOwnThreadItGoesOutOnce)
{
	fWindow->SetObserver([this](RecordingWindow*, BMessage*) {
		fMenu->RemoveItems(0, fMenu->CountItems(), true);
		Fill(kItems);
		return std::string();
	});
	for (int32 round = 0; round < 2; round++) {
		fWindow->PostMessage('fill');
		ASSERT_TRUE(fWindow->WaitForMessage('fill'));
		WaitUntilIdle();
		std::vector<Sent> sent = TakeSent();
		ASSERT_EQ(sent.size(), 1u) << "round " << round;
		EXPECT_EQ(sent[0].items, size_t(kItems));
		EXPECT_EQ(sent[0].shownLabel, "none yet");
	}
}


TEST_F(MenuUpdateTest, ADifferentChangeSendsTheHeldUpdateFirst)
{
	ASSERT_TRUE(fWindow->Lock());
	Fill(3);
	fStatus->SetText("filled");
	Fill(2);
	fWindow->RemoveChild(fField);
	std::vector<Sent> sent = TakeSent();
	fWindow->Unlock();
	delete fField;

	ASSERT_EQ(sent.size(), 4u);
	EXPECT_EQ(sent[0].view, fFieldToken);
	EXPECT_EQ(sent[0].items, 3u);
	EXPECT_EQ(sent[1].view, fStatusToken);
	EXPECT_EQ(sent[2].view, fFieldToken);
	EXPECT_EQ(sent[2].kind, Sent::kUpdate);
	EXPECT_EQ(sent[2].items, 5u);
	EXPECT_EQ(sent[3].view, fFieldToken);
	EXPECT_EQ(sent[3].kind, Sent::kOther);
	EXPECT_TRUE(TakeSent().empty());
}


TEST_F(MenuUpdateTest, WithoutTheLockEachChangeGoesOutAtOnce)
{
	Fill(2);
	std::vector<Sent> sent = TakeSent();
	ASSERT_EQ(sent.size(), 2u);
	EXPECT_EQ(sent[0].items, 1u);
	EXPECT_EQ(sent[1].items, 2u);
}
