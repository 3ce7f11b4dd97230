#!/usr/bin/env bash
# One ticket from file to committed row: our unattended import in process, then as whole processes
# beside the mariadb client running the same statements (work table, "apre.txt", "apo.txt"), one
# connection per import in both; the command line's start beside /bin/true. Then
# vovuvakor-cli watch idling for a minute: memory and CPU.
#   bench/import.sh [IMPORTS]
set -euo pipefail
count=${1:-200}
# shellcheck disable=SC1091
. "$(dirname "$0")/common.sh"
ticket_database benchimport 20000 2024-07-01 700

ticket="$top/samples/wgschein_data.xml"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "vovuvaKOR import, $count imports:"
LANG=cs_CZ.UTF-8 "$build/bench/vk_bench_import" "$VK_DB_PORT" benchimport "$ticket" "$count"

# the same statements through the client: the scripts our import wrote, the work table made anew
mkdir -p "$work/site/work"
printf '[LogON]\r\nIP=127.0.0.1\r\nDatabase=benchimport\r\nSQLport=%s\r\nCisloPC=98\r\n' "$VK_DB_PORT" >"$work/site/kavrid05.ini"
(cd "$work/site/work" && LANG=cs_CZ.UTF-8 "$build/src/cli/vovuvakor-cli" import "$ticket" >/dev/null)
{
  echo "DROP TABLE IF EXISTS tmp98vala;"
  echo "CREATE TABLE tmp98vala COLLATE cp1250_general_ci ENGINE=MyISAM select * from vazlab limit 0,0;"
  cat "$work/site/work/apre.txt"
  echo "select cislodokla,datum from tmp98vala;"
  cat "$work/site/work/apo.txt"
} >"$work/client.sql"
whole_process "mariadb client, the import's statements" "$count" \
  "${client[@]}" benchimport -e "source $work/client.sql"
(cd "$work/site/work" && LANG=cs_CZ.UTF-8 whole_process "vovuvakor-cli import" "$count" \
  "$build/src/cli/vovuvakor-cli" import "$ticket")
whole_process "vovuvakor-cli --version" "$count" "$build/src/cli/vovuvakor-cli" --version
whole_process "vovuvakor-cli-print --version (the GUI libraries)" "$count" \
  "$build/src/cli/vovuvakor-cli-print" --version
whole_process "/bin/true" "$count" /bin/true

idle=${VK_IDLE_SECONDS:-60}
echo "vovuvakor-cli watch idling for $idle s:"
(cd "$work/site/work" && LANG=cs_CZ.UTF-8 exec "$build/src/cli/vovuvakor-cli" watch "$ticket" >"$work/watch.log" 2>&1) &
pid=$!
sample() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep 6
rss_start=$(sample); cpu_start=$(cpu)
sleep "$idle"
rss_end=$(sample); cpu_end=$(cpu)
kill "$pid"
wait "$pid" 2>/dev/null || true
ticks=$(getconf CLK_TCK)
echo "  RSS after 6 s: ${rss_start} kB, after $((idle + 6)) s: ${rss_end} kB; CPU over the $idle s: $(( (cpu_end - cpu_start) * 1000 / ticks )) ms"
