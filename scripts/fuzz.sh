#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan+UBSan) into build-fuzz/ and
# runs each for SECONDS_EACH seconds (default 60) on a copy of its seed
# corpus in fuzz/corpus/<target>/. Fails when a target finds a crash, a
# leak, a hang or undefined behaviour; the input that did it is kept in
# build-fuzz/artifacts/<target>/. The figures of the run go to
# build-fuzz/fuzz-summary.txt.
#   scripts/fuzz.sh [SECONDS_EACH] [TARGET...]     e.g. scripts/fuzz.sh 8
# TANDREL_JOBS: how many compilers run at once (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:-60}
shift || true
case "$seconds" in
	''|*[!0-9]*)
		echo "fuzz.sh: SECONDS_EACH must be a whole number, not '$seconds'" >&2
		exit 2
		;;
esac

scripts/setup.sh

build=build-fuzz
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -gline-tables-only"
# The kits are shared libraries that must not keep undefined symbols: they
# and the programs share one copy of the sanitizers' runtime.
runtime="$(clang -print-resource-dir)/lib/linux"
link="-fsanitize=address,undefined -shared-libasan -Wl,-rpath,$runtime"
CC=clang CXX=clang++ scripts/configure.sh "$build" \
	-DCMAKE_BUILD_TYPE=Release -DTANDREL_FUZZ=ON \
	-DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
	-DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" \
	-DCMAKE_MODULE_LINKER_FLAGS="$link"
cmake --build "$build" --target fuzzers --parallel "${TANDREL_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
	for dir in fuzz/corpus/*/; do
		targets+=("$(basename "$dir")")
	done
fi

# The longest input each target is given, past the largest its code takes
# (a slow path shows only on inputs of that size): a bookmark file is read
# up to 64 KiB, an attribute's value (an alert's, a scanned one) holds as
# much, a scripting request is a line of up to 1 MiB, an entry list file has
# no limit but what its user keeps, and media files are megabytes (a reader
# that holds a whole tag, or reads a file through).
max_len() {
	case "$1" in
		media_tags|document_metadata|photo_metadata|book_metadata|media_metadata) echo $((8 << 20)) ;;
		entry_list_file) echo $((4 << 20)) ;;
		script_request|script_socket) echo $(((1 << 20) + 4096)) ;;
		link_file|alert_text|scan_fill|entry_line) echo $(((64 << 10) + 4096)) ;;
		*) echo 4096 ;;
	esac
}

# How long one input may take before it counts as a hang. poppler reports
# every stray character of a string that never closes, at about 14 s a
# megabyte under the sanitizers (see fuzz/README.md): a document of the
# largest size given is slow, not hung.
unit_timeout() {
	case "$1" in
		document_metadata) echo 150 ;;
		*) echo 25 ;;
	esac
}

# Seeds too large for the repository, made afresh in the run's corpus
# folder (given as an absolute path) before the target starts.
make_seeds() {
	case "$1" in
		media_tags) fuzz/make-media-corpus.sh "$2" ;;
		alert_text) fuzz/make-alert-corpus.sh "$2" ;;
		document_metadata) fuzz/make-document-corpus.sh "$2" ;;
		photo_metadata) fuzz/make-photo-corpus.py "$2" ;;
		book_metadata) fuzz/make-book-corpus.sh "$2" ;;
		media_metadata) fuzz/make-container-corpus.sh "$2" ;;
	esac
}

# libstdc++ comes before the runtime in the programs' library list; it defines
# none of the functions the runtime replaces, so the order does not matter.
# Targets that drive windows share the allocator with the display thread:
# libFuzzer would run a full leak check after almost every input. Their
# leaks are looked for once, when the run ends.
leak_flags() {
	case "$1" in
		scan_fill|script_request|alert_text) echo -detect_leaks=0 ;;
		*) echo -detect_leaks=1 ;;
	esac
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1:verify_asan_link_order=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
unset PLATFORM_SCRIPT_SOCKET DISPLAY WAYLAND_DISPLAY

summary=$build/fuzz-summary.txt
printf '%-20s %10s %14s %12s\n' target exec/s executions corpus > "$summary"
failed=()
for target in "${targets[@]}"; do
	binary=$build/bin/fuzz_$target
	seeds=fuzz/corpus/$target
	if [ ! -x "$binary" ] || [ ! -d "$seeds" ]; then
		echo "fuzz.sh: no target '$target'" >&2
		exit 2
	fi
	work=$build/corpus/$target
	artifacts=$build/artifacts/$target
	mkdir -p "$work" "$artifacts"
	cp -n "$seeds"/* "$work"/ 2>/dev/null || true
	make_seeds "$target" "$root/$work"
	log=$build/logs/$target.log
	mkdir -p "$(dirname "$log")"

	echo "== $target ($seconds s)"
	status=0
	(cd "$build" && "$root/$binary" -max_total_time="$seconds" -timeout="$(unit_timeout "$target")" \
		-rss_limit_mb=4096 -max_len="$(max_len "$target")" "$(leak_flags "$target")" \
		-print_final_stats=1 -artifact_prefix="$root/$artifacts/" \
		"$root/$work") >"$log" 2>&1 || status=$?

	runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
	speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
	files=$(find "$work" -type f | wc -l)
	printf '%-20s %10s %14s %12s\n' "$target" "${speed:-?}" "${runs:-?}" \
		"$files" >> "$summary"
	if [ "$status" -ne 0 ]; then
		echo "fuzz.sh: $target failed (status $status); see $log" >&2
		grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -5 >&2 || true
		failed+=("$target")
	fi
done

cat "$summary"
if [ ${#failed[@]} -ne 0 ]; then
	echo "fuzz.sh: failed: ${failed[*]}" >&2
	exit 1
fi
