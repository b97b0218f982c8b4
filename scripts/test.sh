#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the plain build first
# (GCC, the install-and-consume test among them), then the same suite built
# with Clang under the address and undefined-behaviour sanitizers, then the
# threaded suites under the thread sanitizer. The plain and the sanitizer
# stages build with -Werror, so either compiler's warnings fail the run.
#   QK_SKIP_SANITIZERS=1  runs the plain build only
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${QK_JOBS:-$(nproc)}"  # QK_JOBS caps the build on a shared machine

scripts/setup.sh --tests build -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DQK_WERROR=ON
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

if [[ "${QK_SKIP_SANITIZERS:-0}" != 1 ]]; then
  scripts/setup.sh --tests build-asan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DQK_SANITIZE=ON -DQK_BENCH=OFF -DQK_WERROR=ON
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 900 -LE nosan

  # The thread sanitizer only needs the suites that start threads. A race
  # may show only now and then, so each test runs several times in a row
  # (QK_TSAN_REPEAT, default 3); the first failure stops the stage.
  tsan_tests=(qk_classes_ThreadTest qk_pack_ThreadTimerTest qk_host_LoopTest)
  scripts/setup.sh --tests --configure-only build-tsan -DQK_TSAN=ON -DQK_BENCH=OFF -DQK_SDL=OFF
  cmake --build build-tsan -j "$jobs" --target "${tsan_tests[@]}"
  TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir build-tsan -j "$jobs" --output-on-failure --timeout 900 \
          --repeat "until-fail:${QK_TSAN_REPEAT:-3}" \
          -R '^(ThreadTest|ThreadTimer|LoopTest|PlatformWake)\.'

fi

# Last, the fuzz targets (the sanitizer stage has already built the whole
# tree with clang), each run briefly over its seed corpus, so that a fuzzer
# that no longer builds or crashes on its corpus fails the run.
# QK_SKIP_FUZZ=1 skips this stage.
if [[ "${QK_SKIP_FUZZ:-0}" != 1 ]]; then
  CC=clang CXX=clang++ scripts/setup.sh --tests --configure-only build-fuzz \
    -DQK_FUZZ=ON -DQK_BENCH=OFF -DQK_FUZZ_SECONDS="${QK_FUZZ_SECONDS:-5}"
  cmake --build build-fuzz -j "$jobs" --target qk_fuzzers
  ctest --test-dir build-fuzz -j "$jobs" --output-on-failure -L fuzz
fi
