#!/usr/bin/env bash
# "Dosadit Kč" over many selected tickets beside one set-based UPDATE computing the same columns.
#   bench/settle.sh [TICKETS]   (default 5000)
# Uses the private benchmark server (.dbserver/bench) and its own database "benchsettle".
set -euo pipefail
count=${1:-5000}
# shellcheck disable=SC1091
. "$(dirname "$0")/common.sh"
ticket_database benchsettle "$count" 2026-07-01 100
for _ in 1 2 3; do "$build/bench/vk_bench_settle" "$VK_DB_PORT" benchsettle; done
