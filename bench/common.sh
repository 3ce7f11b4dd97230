# Shared by the benchmark scripts: builds, starts the private benchmark server (.dbserver/bench)
# and sets top, build, client (the mariadb client over TCP), VK_DB_PORT and XDG_RUNTIME_DIR.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/setup" >/dev/null
export VK_DB_DIR="$top/.dbserver/bench"
"$top/scripts/dbserver" start >/dev/null
# shellcheck disable=SC1091
. "$VK_DB_DIR/env"
build=${VK_BUILD_DIR:-$top/build}
client=(mariadb --no-defaults -h127.0.0.1 -P"$VK_DB_PORT" -uroot --default-character-set=cp1250)
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then # the window benchmarks' Qt asks for one
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/vk-bench-runtime.XXXXXX)
  export XDG_RUNTIME_DIR
fi

# ticket_database NAME COUNT FIRST-DAY DAYS: a database of its own with the schema, the demo
# address book and COUNT generated tickets.
ticket_database() {
  "${client[@]}" -e "drop database if exists $1; create database $1 character set cp1250 collate cp1250_general_ci"
  "${client[@]}" "$1" <"$top/db/schema.sql"
  "${client[@]}" --default-character-set=utf8mb4 "$1" <"$top/db/demo.sql"
  "$top/scripts/generate-tickets" "$2" "$3" "$4" | "${client[@]}" --default-character-set=utf8mb4 "$1"
}

# whole_process LABEL COUNT COMMAND…: COMMAND started COUNT times, each run a process of its own
# from start to exit; prints the median and the 10th and 90th percentiles.
whole_process() {
  local label=$1 count=$2
  shift 2
  local times=() start end
  for _ in $(seq "$count"); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v label="$label" '{a[NR]=$1} END {printf "%s, %d runs: median %.2f ms, p10 %.2f ms, p90 %.2f ms\n", label, NR, a[int((NR+1)/2)]/1000, a[int(NR/10)+1]/1000, a[int(NR*9/10)]/1000}'
}
