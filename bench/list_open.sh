#!/usr/bin/env bash
# The ticket list over many tickets, side by side with the mariadb client reading the same rows
# in the same order.
#   bench/list_open.sh [TICKETS…]   (default 20000 200000 2000000)
# Uses its own private server (.dbserver/bench) and a database per size ("bench_list_N"),
# filled on first use.
set -euo pipefail
# shellcheck disable=SC1091
. "$(dirname "$0")/common.sh"
bench="$build/bench/vk_bench_list"
order="order by cislodokla DESC" # the program's own order
runs=${VK_BENCH_RUNS:-5}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for count in "${@:-20000 200000 2000000}"; do
  for n in $count; do
    database=bench_list_$n
    have=$("${client[@]}" -N -e "select count(*) from $database.vazlab" 2>/dev/null || echo 0)
    if [ "$have" != "$n" ]; then
      echo "loading $n tickets"
      ticket_database "$database" "$n" 2013-07-01 4900
    fi
    echo "== $n tickets, $runs runs each, '$order'"
    # client and list take turns, so that a slower moment of the machine falls on both
    : >/tmp/vk-client.txt
    : >/tmp/vk-list.txt
    for _ in $(seq "$runs"); do
      /usr/bin/time -f "%e %M" mariadb --no-defaults -h127.0.0.1 -P"$VK_DB_PORT" -uroot \
        --default-character-set=cp1250 --batch --quick -e "select * from vazlab $order" \
        "$database" 2>&1 >/dev/null | tail -1 >>/tmp/vk-client.txt
      "$bench" "$VK_DB_PORT" "$database" "$order" | tee -a /tmp/vk-list.txt
    done
    echo "client (mariadb --batch --quick, whole process): median $(cut -d' ' -f1 /tmp/vk-client.txt | median) s, peak memory median $(cut -d' ' -f2 /tmp/vk-client.txt | median) KiB"
    for _ in $(seq "$runs"); do
      /usr/bin/time -f "%e" mariadb --no-defaults -h127.0.0.1 -P"$VK_DB_PORT" -uroot -e "select 1" \
        "$database" 2>&1 >/dev/null | tail -1
    done >/tmp/vk-client-start.txt
    echo "client's start and end alone (select 1): median $(median </tmp/vk-client-start.txt) s"
    field() { sed "s/.*\"$1\": \([0-9]*\).*/\1/" /tmp/vk-list.txt | median; }
    echo "list: held median $(field held_us) us, first rows median $(field first_rows_us) us, first screen median $(field first_screen_us) us, last row median $(field last_row_us) us, bytes sent $(field bytes_sent), memory grown median $(field rss_grown_kb) KiB"
  done
done
