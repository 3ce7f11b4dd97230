#!/usr/bin/env bash
# "Dosadit Kč" over many selected tickets beside one set-based UPDATE computing the same columns.
#   bench/settle.sh [TICKETS]   (default 5000)
# Uses the private benchmark server (.dbserver/bench) and its own database "benchsettle".
set -euo pipefail
count=${1:-5000}
# shellcheck disable=SC1091
. "$(dirname "$0")/common.sh"
"${client[@]}" -e "drop database if exists benchsettle; create database benchsettle character set cp1250 collate cp1250_general_ci"
"${client[@]}" benchsettle <"$top/db/schema.sql"
"${client[@]}" --default-character-set=utf8mb4 benchsettle <"$top/db/demo.sql"
"$top/scripts/generate-tickets" "$count" 2026-07-01 100 | "${client[@]}" --default-character-set=utf8mb4 benchsettle
for _ in 1 2 3; do "$build/bench/vk_bench_settle" "$VK_DB_PORT" benchsettle; done
