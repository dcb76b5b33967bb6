#!/usr/bin/env bash
# First command of the README: installs what is missing, builds, and checks the bundled
# example project. The check's exit status 1 (findings printed) is what the example shows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
status=0
build/quillmark --check examples/Sample/Sample.cbproj || status=$?
[ "$status" -le 1 ] || exit "$status"
