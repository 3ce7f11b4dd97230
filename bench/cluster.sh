#!/usr/bin/env bash
# The unattended import and "Dosadit Kč" on one server and through node 1 of a three-node Galera
# cluster, side by side in one run (each commit certified by the cluster and written to disk on
# every node there).
#   bench/cluster.sh [IMPORTS] [TICKETS]   (default 100 imports, 2000 tickets)
# Uses the private benchmark server (.dbserver/bench) and the cluster in .dbserver/benchcluster.
set -euo pipefail
imports=${1:-100}
tickets=${2:-2000}
# shellcheck disable=SC1091
. "$(dirname "$0")/common.sh"
single=$VK_DB_PORT
export VK_CLUSTER_DIR="$top/.dbserver/benchcluster"
VK_EXTRA_PACKAGES="galera-4 rsync" "$top/scripts/setup" --packages-only >/dev/null
"$top/scripts/cluster" start >/dev/null
trap '"$top/scripts/cluster" stop >/dev/null' EXIT
# shellcheck disable=SC1091
. "$VK_CLUSTER_DIR/env"
node1=$VK_DB_PORT

for target in "one server:$single" "cluster node 1:$node1"; do
  port=${target##*:}
  client=(mariadb --no-defaults -h127.0.0.1 -P"$port" -uroot --default-character-set=cp1250)
  ticket_database benchimport 2000 2024-07-01 700 >/dev/null
  ticket_database benchsettle "$tickets" 2026-07-01 100 >/dev/null
  echo "== ${target%:*}"
  LANG=cs_CZ.UTF-8 "$build/bench/vk_bench_import" "$port" benchimport "$top/samples/wgschein_data.xml" "$imports"
  "$build/bench/vk_bench_settle" "$port" benchsettle
done
