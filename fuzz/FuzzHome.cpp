#include "FuzzHome.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "TestHome.h"

namespace fuzzing {

namespace {

// Outlives every input; removed by its destructor at exit.
std::unique_ptr<testing_support::TestHome> sHome;

} // namespace


FuzzHome&
FuzzHome::Default()
{
	static FuzzHome home;
	return home;
}


FuzzHome::FuzzHome()
{
	sHome = std::make_unique<testing_support::TestHome>();
	// Qt and GIO must never reach a real display, session bus or the user's
	// own configuration while fuzzing.
	setenv("QT_QPA_PLATFORM", "offscreen", 1);
	setenv("GIO_USE_VFS", "local", 1);
	unsetenv("DBUS_SESSION_BUS_ADDRESS");
}


std::string
FuzzHome::ConfigHome() const
{
	return sHome->ConfigHome();
}


std::string
FuzzHome::Scratch() const
{
	return sHome->Scratch();
}


bool
FuzzHome::WriteInput(const std::string& path, const uint8_t* data,
	size_t size)
{
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
	if (fd < 0)
		return false;
	bool written = true;
	while (size > 0) {
		ssize_t count = write(fd, data, size);
		if (count <= 0) {
			written = false;
			break;
		}
		data += count;
		size -= count;
	}
	return close(fd) == 0 && written;
}

} // namespace fuzzing
