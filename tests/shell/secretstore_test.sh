#!/usr/bin/env bash
# Runs the secret store's test against a real Secret Service: GNOME Keyring on a private
# session bus, with a login keyring of its own in a temporary home folder.
set -euo pipefail
test_program=$1
for tool in dbus-run-session gnome-keyring-daemon; do
    command -v "$tool" >/dev/null || { echo "secretstore_test.sh: $tool is missing" >&2; exit 1; }
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_RUNTIME_DIR=$home/run SHELVIO_SECRET_SERVICE=1
mkdir -m 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
    printf "test-run" | gnome-keyring-daemon --login >/dev/null 2>&1
    gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1
    exec "$0" --gtest_filter="*TheDesktopStore*"' "$test_program" 2> >(grep -v "fd limit" >&2)
