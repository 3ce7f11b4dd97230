#!/usr/bin/env bash
# Two starts of one server folder at once start one server; both say where it runs.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
export VK_DB_DIR
VK_DB_DIR=$(mktemp -d /tmp/vk-single.XXXXXX)
trap '"$top/scripts/dbserver" stop >/dev/null; rm -rf "$VK_DB_DIR"' EXIT
"$top/scripts/dbserver" start >"$VK_DB_DIR/first.out" 2>&1 &
first=$!
"$top/scripts/dbserver" start >"$VK_DB_DIR/second.out" 2>&1 &
second=$!
wait "$first" || { cat "$VK_DB_DIR/first.out"; exit 1; }
wait "$second" || { cat "$VK_DB_DIR/second.out"; exit 1; }
servers=$(pgrep -f -- "--datadir=$VK_DB_DIR/data" | wc -l)
[ "$servers" = 1 ] || { echo "$servers servers run on one data folder"; cat "$VK_DB_DIR"/*.out; exit 1; }
# shellcheck disable=SC1091
. "$VK_DB_DIR/env"
grep -q "port $VK_DB_PORT" "$VK_DB_DIR/first.out"
grep -q "port $VK_DB_PORT" "$VK_DB_DIR/second.out"
