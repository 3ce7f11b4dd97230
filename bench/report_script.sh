#!/usr/bin/env bash
# The cost of a report script run on every row: the settlement table's template over 10,000
# made-up rows, laid out and written to PDF with and without a script, three rounds.
#   bench/report_script.sh [ROWS]   (default 10000)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VK_BUILD_DIR:-$top/build}
cmake --build "$build" --target vk_bench_report_script >/dev/null
LANG=cs_CZ.UTF-8 "$build/bench/vk_bench_report_script" "$top/fr3/tab1.fr3" "${1:-10000}"
