#!/usr/bin/env bash
# Sets everything up, builds, and opens Tandrel on the bundled sample files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ ! -x build/bin/tracker-addon ] || [ ! -e build/add-ons/Tandrel ]; then
	echo "Tandrel is not built yet: the add-on image or its host is missing." >&2
	exit 1
fi
exec build/bin/tracker-addon build/add-ons/Tandrel "$@"
