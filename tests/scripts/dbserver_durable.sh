#!/usr/bin/env bash
# The demo's server writes every commit to disk; the test server may flush once a second.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
grep -q 'VK_DB_DURABLE=1' "$top/scripts/run"
export VK_DB_DIR
VK_DB_DIR=$(mktemp -d /tmp/vk-durable.XXXXXX)
trap '"$top/scripts/dbserver" stop >/dev/null; rm -rf "$VK_DB_DIR"' EXIT
VK_DB_DURABLE=1 "$top/scripts/dbserver" start >/dev/null
# shellcheck disable=SC1091
. "$VK_DB_DIR/env"
flush=$(mariadb --no-defaults --socket="$VK_DB_SOCKET" -uroot -N -e 'select @@innodb_flush_log_at_trx_commit')
[ "$flush" = 1 ] || { echo "durable server flushes with $flush"; exit 1; }
