#include "ShownWindows.h"

#include <chrono>

using nlohmann::json;

namespace desktop_test {

const char kWindowTitle[] = "TandrelOptions";


int
NextWindow(ScriptClient& client, bool* isAlert)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	while (std::chrono::steady_clock::now() < deadline) {
		if (!client.Idle().value("ok", false))
			return -1;
		for (const json& window : client.Windows().value("windows", json::array())) {
			*isAlert = window.value("alert", false);
			// Once shown, a window may still be filling: wait for that too.
			if (window.value("shown", false)
				&& (*isAlert || window.value("title", "") == kWindowTitle))
				return client.Idle().value("ok", false) ? window.value("id", -1) : -1;
		}
	}
	return -1;
}

} // namespace desktop_test
