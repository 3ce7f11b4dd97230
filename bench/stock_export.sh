#!/usr/bin/env bash
# The stock computation over 200,000 tickets in about 300 warehouse and commodity pairs beside one
# set-based INSERT … SELECT … GROUP BY (the floor); then the list's export of the same 200,000
# rows to xlsx beside Python's xlsxwriter writing the same cells.
#   bench/stock_export.sh [TICKETS]   (default 200000)
set -euo pipefail
count=${1:-200000}
# shellcheck disable=SC1091
. "$(dirname "$0")/common.sh"
ticket_database benchstock "$count" 2025-07-01 365
# 75 warehouses × 4 commodities
"${client[@]}" benchstock -e "update vazlab set SKLAD = lpad(id % 75, 2, '0')"
for _ in 1 2 3; do "$build/bench/vk_bench_stock_export" "$VK_DB_PORT" benchstock stock 2025-01-01 2026-12-31; done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for _ in 1 2 3; do "$build/bench/vk_bench_stock_export" "$VK_DB_PORT" benchstock export "$out"; done
# the same columns and rows for the anchor, as the export wrote them (columns.txt)
columns=$(sed -n 1p "$out/columns.txt")
kinds=$(sed -n 2p "$out/columns.txt")
mariadb --no-defaults -h127.0.0.1 -P"$VK_DB_PORT" -uroot --default-character-set=utf8mb4 --batch --quick benchstock \
  -e "select $columns from vazlab" >"$out/rows.tsv"
for _ in 1 2 3; do /usr/bin/python3 "$top/bench/xlsxwriter_anchor.py" "$out/rows.tsv" "$out/anchor.xlsx" "$kinds"; done
