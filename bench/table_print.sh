#!/usr/bin/env bash
# The settlement table ("Tisk tabulky", template tab1) of many tickets rendered to PDF.
#   bench/table_print.sh [TICKETS]   (default 10000)
# Figures in process: query, layout, PDF, pages per second, peak memory, beside an anchor that
# draws the same texts plainly to a PDF. Then the whole command `vovuvakor-cli print table`
# (start, connection, query, layout, PDF) beside the command's own start and connection alone.
set -euo pipefail
count=${1:-10000}
# shellcheck disable=SC1091
. "$(dirname "$0")/common.sh"
ticket_database benchprint "$count" 2026-07-01 100
# settled tickets, so that every money column has a value
"${client[@]}" benchprint -e "update vazlab set NC = 4500 + (id % 50) * 10,
  NCCELKEM = round(VYKUP * NC / 1000, 2), SUSENI = round(NETTO * 0.05, 2), CISTENI = round(NETTO * 0.01, 2)"
for _ in 1 2 3; do LANG=cs_CZ.UTF-8 "$build/bench/vk_bench_report" "$VK_DB_PORT" benchprint "$top/fr3/tab1.fr3"; done

site=$(mktemp -d)
trap 'rm -rf "$site"' EXIT
mkdir -p "$site/work"
printf '[LogON]\r\nIP=127.0.0.1\r\nDatabase=benchprint\r\nSQLport=%s\r\nCisloPC=01\r\n' "$VK_DB_PORT" >"$site/kavrid05.ini"
cli="$build/src/cli/vovuvakor-cli"
cd "$site/work"
for _ in 1 2 3; do
  /usr/bin/time -f "whole command: %e s, peak %M KB" env LANG=cs_CZ.UTF-8 XDG_RUNTIME_DIR="$site" \
    "$cli" print table --pdf "$site/tab1.pdf" >/dev/null
  /usr/bin/time -f "anchor, start and connection only (check-connection): %e s, peak %M KB" \
    "$cli" check-connection >/dev/null
done
