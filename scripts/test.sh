#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the plain build first,
# then the same suite under the address and undefined-behaviour sanitizers,
# then the threaded suites under the thread sanitizer.
#   QK_SKIP_SANITIZERS=1  runs the plain build only
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh --tests build
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

if [[ "${QK_SKIP_SANITIZERS:-0}" != 1 ]]; then
  scripts/setup.sh --tests build-asan -DCMAKE_BUILD_TYPE=Debug -DQK_SANITIZE=ON -DQK_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 900 -LE nosan

  # The thread sanitizer only needs the suites that start threads.
  tsan_tests=(qk_classes_ThreadTest qk_pack_ThreadTimerTest qk_host_LoopTest)
  scripts/setup.sh --tests --configure-only build-tsan -DQK_TSAN=ON -DQK_BENCH=OFF -DQK_SDL=OFF
  cmake --build build-tsan -j "$jobs" --target "${tsan_tests[@]}"
  TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir build-tsan -j "$jobs" --output-on-failure --timeout 900 \
          -R '^(ThreadTest|ThreadTimer|LoopTest)\.'

fi

# Last, the fuzz build: the whole tree with clang (so that code only clang
# rejects is found too), then each fuzz target briefly over its seed corpus,
# so that a fuzzer that no longer builds or crashes on its corpus fails the
# run. QK_SKIP_FUZZ=1 skips this stage.
if [[ "${QK_SKIP_FUZZ:-0}" != 1 ]]; then
  CC=clang CXX=clang++ scripts/setup.sh --tests --configure-only build-fuzz \
    -DQK_FUZZ=ON -DQK_BENCH=OFF -DQK_FUZZ_SECONDS="${QK_FUZZ_SECONDS:-5}"
  cmake --build build-fuzz -j "$jobs"
  ctest --test-dir build-fuzz -j "$jobs" --output-on-failure -L fuzz
fi
