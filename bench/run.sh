#!/usr/bin/env bash
# Runs the benchmark suite against a build and keeps its table in
# bench/RESULTS.md:
#   bench/run.sh [build folder] [murvo_bench options, e.g. --rounds 31]
# `make bench` runs it after the set-up and the build.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
shift || true

for tool in Xvfb trayer feh hsetroot xwallpaper; do
  if ! command -v "$tool" >/dev/null; then
    echo "bench: $tool is missing; scripts/setup.sh installs it" >&2
    exit 1
  fi
done
if [ ! -x "$build/bench/murvo_bench" ]; then
  echo "bench: no $build/bench/murvo_bench; build first (make build)" >&2
  exit 1
fi

exec "$build/bench/murvo_bench" --results "$here/RESULTS.md" "$@"
