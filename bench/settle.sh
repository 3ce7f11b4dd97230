#!/usr/bin/env bash
# "Dosadit Kč" over many selected tickets beside one set-based UPDATE computing the same columns,
# on loopback, then through a proxy that adds 5 ms to every round trip (counting them).
#   bench/settle.sh [TICKETS]   (default 5000)
# Uses the private benchmark server (.dbserver/bench) and its own database "benchsettle".
set -euo pipefail
count=${1:-5000}
# shellcheck disable=SC1091
. "$(dirname "$0")/common.sh"
echo "== loopback"
for _ in 1 2 3; do
  ticket_database benchsettle "$count" 2026-07-01 100
  "$build/bench/vk_bench_settle" "$VK_DB_PORT" benchsettle
done

echo "== through a proxy adding 5 ms to every round trip"
proxy_port=$((VK_DB_PORT + 1000))
counted=$(mktemp)
python3 "$top/bench/delayproxy.py" "$proxy_port" "$VK_DB_PORT" 5 "$counted" &
proxy=$!
trap 'kill $proxy 2>/dev/null' EXIT
sleep 0.5
ticket_database benchsettle "$count" 2026-07-01 100
before=$(cat "$counted")
"$build/bench/vk_bench_settle" "$proxy_port" benchsettle
after=$(cat "$counted")
echo "round trips through the proxy: $((after - before)) for $count tickets (and the bench's own few)"
