#!/usr/bin/env bash
# The operator's drills on a cluster of its own: every node killed then started, one node lost
# and the cluster stopped and started, a node brought back with start-node (also to a survivor
# that lost its quorum), a start while some nodes run, a stop that finds nodes the env file
# forgot. No committed row may be lost; every
# node must end with the same rows. Runs only with the cluster tests (scripts/test --cluster).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(echo "${VK_DB_PORTS:-}" | wc -w)" -ge 3 ] || { echo "no cluster (scripts/test --cluster)"; exit 77; }

export VK_CLUSTER_DIR
VK_CLUSTER_DIR=$(mktemp -d /tmp/vk-drills.XXXXXX)
cluster() { "$top/scripts/cluster" "$@"; }
trap 'cluster stop >/dev/null || true; rm -rf "$VK_CLUSTER_DIR"' EXIT

step() { echo "--- $*"; }
problem() { echo "FAILED: $*" >&2; exit 1; }
load() { # shellcheck disable=SC1091
  . "$VK_CLUSTER_DIR/env"; read -r -a sockets <<<"$VK_DB_SOCKETS"; read -r -a pids <<<"$VK_DB_PIDS"; }
sql() { mariadb --no-defaults -uroot -N --socket="${sockets[$1 - 1]}" -e "$2"; }
written=0
write_rows() { # count node…
  local count=$1 i
  shift
  local through=("$@")
  for i in $(seq 1 "$count"); do
    sql "${through[$((i % ${#through[@]}))]}" "insert into drill.t (v) values ($i)"
    written=$((written + 1))
  done
}
every_node_holds_every_row() {
  local n rows sum first=""
  for n in 1 2 3; do
    rows=$(sql "$n" "set session wsrep_sync_wait=1; select count(*) from drill.t")
    sum=$(sql "$n" "checksum table drill.t" | cut -f2)
    [ "$rows" = "$written" ] || problem "node $n holds $rows of $written rows"
    [ -z "$first" ] || [ "$sum" = "$first" ] || problem "node $n's rows differ from node 1's"
    first=$sum
  done
  echo "all $written rows on every node"
}
kill_nodes() { local n; for n in "$@"; do kill -KILL "${pids[$n - 1]}"; done; sleep 1; }

step "start a new cluster"
cluster start
load
sql 1 "create database drill; create table drill.t (id int auto_increment primary key, v int)"
write_rows 30 1 2 3
ports_before=$(cat "$VK_CLUSTER_DIR/ports")
ss -ltnH 2>/dev/null | awk '{print $4}' | grep -q "^0.0.0.0:$(($(cut -d' ' -f1 "$VK_CLUSTER_DIR/ports") + 1))$" &&
  problem "group communication listens beyond loopback"

step "every node killed (a power cut), then started"
kill_nodes 1 2 3
cluster start
load
every_node_holds_every_row

step "node 1 lost, writes through nodes 2 and 3, the cluster stopped and started"
kill_nodes 1
shown=$(cluster status) || problem "status says no quorum with two nodes of three up"
grep -q "node 1: down" <<<"$shown" || problem "status does not show node 1 down"
write_rows 27 2 3
cluster stop
[ -z "$(pgrep -f "datadir=$VK_CLUSTER_DIR/")" ] || problem "stop left a node running"
cluster start
load
every_node_holds_every_row
[ "$(cat "$VK_CLUSTER_DIR/ports")" = "$ports_before" ] || problem "the ports changed"

step "node 3 killed, writes go on, start-node 3 catches up incrementally"
kill_nodes 3
write_rows 20 1 2
log_lines=$(wc -l <"$VK_CLUSTER_DIR/node3/error.log")
cluster start-node 3
load
tail -n +"$((log_lines + 1))" "$VK_CLUSTER_DIR/node3/error.log" | grep -q "IST received" ||
  problem "node 3 did not catch up incrementally"
every_node_holds_every_row

step "nodes 2 and 3 killed, the survivor without quorum; start-node 2 restores it at once"
kill_nodes 2 3
for _ in $(seq 1 60); do # until the survivor notices it is alone
  cluster status >/dev/null || break
  sleep 0.5
done
shown=$(cluster status) && problem "status says quorum with one node of three"
grep -qx "node 1: up (port [0-9]*), cluster size 1, non-Primary, [A-Za-z]*, position [0-9]*" <<<"$shown" ||
  problem "status of the survivor: $shown"
started=$SECONDS
timeout 120 "$top/scripts/cluster" start-node 2 || problem "start-node 2 on a survivor without quorum failed"
[ $((SECONDS - started)) -le 60 ] || problem "start-node 2 took $((SECONDS - started)) s"
cluster start-node 3
load
write_rows 4 1 2 3
every_node_holds_every_row

step "start while nodes 2 and 3 run joins node 1 to them"
cluster stop-node 1
cluster start
load
[ "$(sql 1 "show status like 'wsrep_cluster_size'" | cut -f2)" = 3 ] || problem "node 1 did not join"
write_rows 5 1
every_node_holds_every_row

step "stop finds every node, whatever the env file says"
rm "$VK_CLUSTER_DIR/env"
cluster stop
[ -z "$(pgrep -f "datadir=$VK_CLUSTER_DIR/")" ] || problem "stop left a node running"
status=0
cluster status >/dev/null || status=$?
[ "$status" = 3 ] || problem "status exits $status with every node down"
echo "drills passed"
