#!/usr/bin/env bash
# Sets everything up, builds, makes the sample files, and opens Tandrel on them.
# Without a desktop it runs the same window in a virtual X server (Xvfb) and
# saves a screenshot of it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

samples=build/examples
rm -rf "$samples"
if ! build/bin/tandrel-make-examples "$samples" >/dev/null; then
	echo "Some sample files lack their attributes; Tandrel will offer less for them." >&2
fi
files=("$samples"/*)
command=(build/bin/tracker-addon build/add-ons/Tandrel "${files[@]}")

settings="${XDG_CONFIG_HOME:-$HOME/.config}/tandrel-conf"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
	had_settings=no
	[ -e "$settings" ] && had_settings=yes
	"${command[@]}"
	# The first run only installs the link entries and asks to try again.
	if [ "$had_settings" = no ] && [ -e "$settings" ]; then
		"${command[@]}"
	fi
	exit 0
fi

echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set):"
echo "running Tandrel in a virtual X server (Xvfb) and saving a screenshot."
mkdir -p build/screenshots
shot="$PWD/build/screenshots/tandrel-window.png"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
	build/bin/tandrel-snapshot "$shot" "${command[@]}" >/dev/null
echo "The window, as it showed for the sample files: $shot"
