// The program under Wayland, as a Wayland desktop shows it: a compositor of
// the test's own (weston, headless, drawing into memory), the program
// talking to it through Qt's Wayland platform, and the compositor's own
// picture of its output. What the program drew must be on that picture.
//
// Skipped, with the reason, only where weston is not installed or cannot
// start on this machine.

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "PictureSearch.h"
#include "ProgramRunner.h"
#include "ScriptClient.h"
#include "ShownWindows.h"
#include "TestHome.h"
#include "VirtualDisplay.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::InPath;
using testing_support::ReadFile;
using testing_support::TestHome;
using desktop_test::BestShareShown;
using desktop_test::kWindowTitle;

namespace {

const char kSocketName[] = "wayland-tandrel-test";
// How tall the look-up window is made, before the scan fills it.
const int kFirstHeight = 200;


// weston on a socket of its own in runtimeDir, for the object's lifetime:
// the headless back end with the software renderer (so that its output
// has pixels to take), a plain background and no panel, and the
// screenshot protocol open to clients (--debug).
class Compositor {
public:
	Compositor(const std::string& runtimeDir, const std::string& folder)
		:
		fRuntimeDir(runtimeDir),
		fLog(folder + "/weston.log")
	{
		const std::string config = folder + "/weston.ini";
		testing_support::WriteFile(config,
			"[core]\nidle-time=0\n\n[shell]\nbackground-color=0xff203040\n"
			"panel-position=none\nlocking=false\n");
		fPid = integration_test::StartProgram({"weston", "--config=" + config,
			"--backend=headless-backend.so", "--use-pixman", "--width=1024",
			"--height=768", "--socket=" + std::string(kSocketName), "--debug"},
			{{{"XDG_RUNTIME_DIR", runtimeDir}, {"WAYLAND_DISPLAY", ""},
				{"DISPLAY", ""}}, folder, fLog});
		// Ready once its socket takes connections: the socket's file is
		// there as soon as it is bound, before weston listens on it. The
		// deadline only bounds a compositor that hangs.
		const std::string socket = runtimeDir + "/" + kSocketName;
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		while (fPid > 0 && std::chrono::steady_clock::now() < deadline) {
			if (Listening(socket)) {
				fReady = true;
				return;
			}
			int status;
			if (waitpid(fPid, &status, WNOHANG) == fPid) {
				fPid = -1;
				break;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
	}

	~Compositor()
	{
		if (fPid > 0) {
			kill(fPid, SIGTERM);
			waitpid(fPid, nullptr, 0);
		}
	}

	bool Ready() const { return fReady; }
	std::string Log() const { return ReadFile(fLog); }

	// What the program needs to show its windows here.
	std::map<std::string, std::string> ClientEnvironment() const
	{
		std::map<std::string, std::string> environment = {{"XDG_RUNTIME_DIR", fRuntimeDir},
			{"WAYLAND_DISPLAY", kSocketName}, {"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ""},
			{"DBUS_SESSION_BUS_ADDRESS", testing_support::kNoSessionBus}};
		// Under the address checker: Qt's Wayland platform leaves its
		// protocol objects to the process's end, and Mesa, which it starts
		// for EGL, keeps LLVM's tables; their stacks end in libraries
		// without frame pointers or in modules already unloaded, so no
		// suppression can name them. The kits' own leaks are checked by
		// every test on X11 and on the offscreen display.
		if (const char* options = getenv("ASAN_OPTIONS"))
			environment["ASAN_OPTIONS"] = std::string(options) + ":detect_leaks=0";
		return environment;
	}

	// The compositor's output as it is now, taken by weston-screenshooter
	// (which saves it into the folder it runs in).
	QImage Screenshot(const std::string& folder) const
	{
		fs::remove_all(folder);
		fs::create_directories(folder);
		const std::string log = folder + "/screenshooter.log";
		if (integration_test::RunProgram({"weston-screenshooter"},
				{ClientEnvironment(), folder, log}) != 0) {
			ADD_FAILURE() << "weston-screenshooter: " << ReadFile(log);
			return QImage();
		}
		for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
			if (entry.path().extension() == ".png") {
				return QImage(QString::fromStdString(entry.path().string()))
					.convertToFormat(QImage::Format_RGB32);
			}
		}
		ADD_FAILURE() << "weston-screenshooter saved no picture";
		return QImage();
	}

private:
	static bool Listening(const std::string& path)
	{
		sockaddr_un address = {};
		address.sun_family = AF_UNIX;
		if (path.size() >= sizeof(address.sun_path))
			return false;
		memcpy(address.sun_path, path.c_str(), path.size() + 1);
		const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		if (probe < 0)
			return false;
		const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&address),
			sizeof(address)) == 0;
		close(probe);
		return connected;
	}

	std::string fRuntimeDir;
	std::string fLog;
	pid_t fPid = -1;
	bool fReady = false;
};


class WaylandTest : public testing::Test {
protected:
	void SetUp() override
	{
		if (!InPath("weston") || !InPath("weston-screenshooter"))
			GTEST_SKIP() << "weston is not installed (scripts/setup.sh installs it)";
		fRuntimeDir = fHome.Root() + "/runtime";
		fs::create_directories(fRuntimeDir);
		fs::permissions(fRuntimeDir, fs::perms::owner_all, fs::perm_options::replace);
		fs::create_directories(fHome.Scratch());
		fCompositor = std::make_unique<Compositor>(fRuntimeDir, fHome.Scratch());
		if (!fCompositor->Ready())
			GTEST_SKIP() << "weston cannot start here:\n" << fCompositor->Log();
		fSamples = fHome.Scratch() + "/samples";
		ASSERT_EQ(0, integration_test::RunProgram({TANDREL_MAKE_EXAMPLES, fSamples}));
	}

	// The window (alert or not) as the program drew it, and whether the
	// compositor shows it: it may take a few frames to get there. weston
	// places a window where it fits at its first size; the look-up window
	// grows as the scan fills it and may then run past the output's
	// bottom, so its top, as tall as it is made, must show.
	void ExpectShown(ScriptClient& client, int window, const std::string& what)
	{
		ASSERT_TRUE(client.Idle().value("ok", false));
		const std::string drawn = fHome.Scratch() + "/" + what + ".png";
		ASSERT_TRUE(client.Shot(window, drawn).value("ok", false)) << what;
		const QImage whole = QImage(QString::fromStdString(drawn))
			.convertToFormat(QImage::Format_RGB32);
		ASSERT_FALSE(whole.isNull()) << what;
		const QImage picture = whole.copy(0, 0, whole.width(),
			std::min(whole.height(), kFirstHeight));
		// Until the compositor shows it; the deadline only bounds a window
		// that never gets there, however slowly the machine runs.
		double shown = 0;
		QImage output;
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		for (;;) {
			output = fCompositor->Screenshot(fHome.Scratch() + "/output");
			shown = BestShareShown(output, picture);
			if (shown >= 0.99 || output.isNull()
				|| std::chrono::steady_clock::now() >= deadline)
				break;
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
		}
		if (!fs::exists(TANDREL_ARTIFACTS_DIR))
			fs::create_directories(TANDREL_ARTIFACTS_DIR);
		output.save(QString::fromStdString(std::string(TANDREL_ARTIFACTS_DIR)
			+ "/wayland-" + what + ".png"));
		EXPECT_GE(shown, 0.99) << what << " is not on the compositor's output (see "
			TANDREL_ARTIFACTS_DIR "/wayland-" << what << ".png)";
	}

	TestHome fHome;
	std::string fRuntimeDir;
	std::unique_ptr<Compositor> fCompositor;
	std::string fSamples;
};


// A fresh home: the first run says in an alert that it installed the
// settings; the next shows the window on the samples.
TEST_F(WaylandTest, AlertAndWindowShowOnTheCompositor)
{
	std::vector<std::string> command = {TANDREL_TRACKER_ADDON, TANDREL_IMAGE};
	for (const fs::directory_entry& entry : fs::directory_iterator(fSamples))
		command.push_back(entry.path().string());

	{
		std::unique_ptr<ScriptClient> first
			= ScriptClient::Launch(command, fCompositor->ClientEnvironment());
		ASSERT_NE(nullptr, first);
		const int alert = first->WaitForAlert();
		ASSERT_GE(alert, 0) << "no alert on the first run";
		ExpectShown(*first, alert, "alert");
		first->Press(alert, 0);
		EXPECT_EQ(0, first->WaitForExit());
	}

	std::unique_ptr<ScriptClient> client
		= ScriptClient::Launch(command, fCompositor->ClientEnvironment());
	ASSERT_NE(nullptr, client);
	const int window = client->WaitForWindow(kWindowTitle);
	ASSERT_GE(window, 0) << "no window \"" << kWindowTitle << "\"";
	ExpectShown(*client, window, "window");
	client->Close(window);
	EXPECT_EQ(0, client->WaitForExit());
}

} // namespace
