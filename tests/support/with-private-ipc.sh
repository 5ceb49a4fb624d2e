#!/usr/bin/env bash
# Runs a command in a /dev/shm and System V IPC namespace of its own. JACK keeps one
# registry of servers for the whole machine there, and a server killed before it cleans
# up keeps its place for ever: once eight have, no server starts. A test's own registry
# also keeps servers that run at the same moment from meeting. Exits with the command's
# status.
set -euo pipefail

command -v unshare >/dev/null || { echo "with-private-ipc: unshare is not installed" >&2; exit 1; }
exec unshare --map-root-user --mount --ipc sh -c 'mount -t tmpfs tmpfs /dev/shm && exec "$@"' sh "$@"
