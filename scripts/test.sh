#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: a short run of each fuzz
# target (TANDREL_FUZZ_SECONDS each, 6 by default; 0 leaves them out), with
# TANDREL_SANITIZE=1 the whole suite under ASan+UBSan and under TSan
# (scripts/sanitize.sh), then the whole ctest suite, the benchmarks' one-shot
# runs included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
fuzz_seconds=${TANDREL_FUZZ_SECONDS:-6}
if [ "$fuzz_seconds" != 0 ]; then
	scripts/fuzz.sh "$fuzz_seconds"
fi
if [ "${TANDREL_SANITIZE:-0}" = 1 ]; then
	scripts/sanitize.sh
fi
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
