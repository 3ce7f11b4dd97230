#!/usr/bin/env bash
# The package used as a site administrator and a clerk use it, on this machine (root needed):
# install the .deb built in BUILD, set a site up with the package alone, use the command line,
# the window (under Xvfb) and the watch as an unprivileged clerk and the command line as root,
# check that dpkg finds its files unchanged and the watch's sandbox, then purge and check that
# nothing the package made is left. Its own database server and site folder, removed at the end.
#   tests/package/install_site.sh [BUILD]      (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
[ "$(id -u)" = 0 ] || { echo "install_site: run as root" >&2; exit 2; }
deb=$(ls "$build"/vovuvakor_*_amd64.deb 2>/dev/null | head -1)
[ -n "$deb" ] || (cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/vovuvakor_*_amd64.deb | head -1)

scratch=$(mktemp -d /tmp/vk-install.XXXXXX)
site=$scratch/site
clerk=vkclerk$$
export VK_DB_DIR=$scratch/db
cleanup() {
  "$top/scripts/dbserver" stop >/dev/null 2>&1 || true
  id "$clerk" >/dev/null 2>&1 && userdel -r "$clerk" >/dev/null 2>&1 || true
  dpkg -s vovuvakor >/dev/null 2>&1 && apt-get purge -y -qq vovuvakor >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "install_site: $*" >&2; exit 1; }

echo "install_site: installing $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
getent passwd vovuvakor >/dev/null || fail "no system user vovuvakor"
[ "$(stat -c %G:%a /var/lib/vovuvakor/templates)" = vovuvakor:2775 ] || fail "templates folder"
[ -f /usr/share/vovuvakor/schema.sql ] || fail "no schema.sql"
dpkg-query -W -f='${Conffiles}' vovuvakor | grep -q "/etc/vovuvakor/vovuvaKOR.ini" ||
  fail "the machine's settings are no conffile"
unit=$scratch/vovuvakor-watch@srv-vovuvakor-work.service
cp /lib/systemd/system/vovuvakor-watch@.service "$unit"
verified=$(systemd-analyze verify "$unit" 2>&1) || fail "systemd-analyze verify: $verified"

"$top/scripts/dbserver" start >/dev/null
. "$VK_DB_DIR/env"
useradd -m -G vovuvakor "$clerk"
install -d -g vovuvakor -m 2770 "$scratch" "$site" "$site/work"
chmod 755 "$scratch"
install -g vovuvakor -m 0640 /usr/share/doc/vovuvakor/examples/kavrid05.ini "$site/kavrid05.ini"
sed -i "s/^IP=.*/IP=127.0.0.1\r/; s/^User=.*/User=root\r/; s/^SQLport=.*/SQLport=$VK_DB_PORT\r/; s/^Database=.*/Database=vkinstall\r/" "$site/kavrid05.ini"
cp "$top/samples/wgschein_data.xml" "$site/work/"
chgrp -R vovuvakor "$site/work"
chmod -R g+w "$site/work"

as_clerk() { runuser -u "$clerk" -- env LANG=cs_CZ.UTF-8 HOME="/home/$clerk" bash -c "cd '$site/work' && $*"; }
as_root() { (cd "$site/work" && env LANG=cs_CZ.UTF-8 "$@"); }

as_root vovuvakor-cli database create | grep -q "vytvořena databáze vkinstall" || fail "database create"
as_root vovuvakor-cli database upgrade | grep -q "už je: tabulka historie změn" || fail "database upgrade"
as_clerk vovuvakor-cli check-connection | grep -q "connected to" || fail "clerk check-connection"
as_clerk vovuvakor-cli import "$site/work/wgschein_data.xml" | grep -q "imported" || fail "clerk import"
as_clerk vovuvakor-cli print table --pdf "$site/work/tab1.pdf" >/dev/null || fail "clerk print"
pdftotext "$site/work/tab1.pdf" - | grep -q "Strana" || fail "the printed table"
as_root vovuvakor-cli print table --pdf "$site/work/root.pdf" >/dev/null || fail "root print"

# the machine's settings reach every user who has not set the key himself, and an upgrade (here
# the same package again) keeps the administrator's edit
sed -i 's/^Versions=.*/Versions=11.0/' /etc/vovuvakor/vovuvaKOR.ini
DEBIAN_FRONTEND=noninteractive dpkg -i "$deb" >/dev/null
grep -q "^Versions=11.0" /etc/vovuvakor/vovuvaKOR.ini || fail "the upgrade lost the machine's settings"
as_clerk vovuvakor-cli export list --xlsx "$site/work" | grep -q "vovuva.xls$" || fail "the machine's Versions= not read"
sed -i 's/^Versions=.*/Versions=/' /etc/vovuvakor/vovuvaKOR.ini
as_clerk vovuvakor-cli export list --xlsx "$site/work" | grep -q "vovuva.xlsx$" || fail "an empty Versions= is not 16.0"

# the window, as the clerk, under Xvfb: it starts, shows its list and is closed
shot=$site/work/window.png
as_clerk "VOVUVAKOR_SCREENSHOT='$shot' XDG_RUNTIME_DIR=\$(mktemp -d) timeout 60 xvfb-run -a vovuvakor" \
  >/dev/null 2>&1 &
window=$!
for _ in $(seq 1 100); do [ -s "$shot" ] && break; sleep 0.3; done
[ -s "$shot" ] || fail "the window showed nothing"
pkill -TERM -u "$clerk" -f /usr/lib/vovuvakor/vovuvaKOR || true
wait "$window" || true

# the watch as the clerk with settings of its own (as the service has them): it does not take
# over again the ticket the clerk imported by hand, takes a ticket written meanwhile over, and a
# stop lets its lock go
as_clerk "XDG_CONFIG_HOME=\$(mktemp -d) exec vovuvakor-cli watch '$site/work/wgschein_data.xml' \
          >'$site/work/watch.log' 2>&1 & echo \$! >'$site/work/watch.pid'"
sleep 6
grep -q "watching" "$site/work/watch.log" || fail "the watch did not start: $(cat "$site/work/watch.log")"
! grep -q "imported" "$site/work/watch.log" || fail "the watch took over again what the clerk imported"
sed -i 's/<wg_nummer>[0-9]*</<wg_nummer>9901</' "$site/work/wgschein_data.xml"
for _ in $(seq 1 40); do grep -q "imported ticket 9901" "$site/work/watch.log" && break; sleep 0.5; done
grep -q "imported ticket 9901" "$site/work/watch.log" || fail "the watch imported nothing: $(cat "$site/work/watch.log")"
watch=$(cat "$site/work/watch.pid")
kill -TERM "$watch"
for _ in $(seq 1 40); do kill -0 "$watch" 2>/dev/null || break; sleep 0.25; done
! kill -0 "$watch" 2>/dev/null || fail "the watch did not stop on SIGTERM"
[ ! -e "$site/work/.wgschein_data.xml.vovuvakor-lock" ] || fail "the watch left its lock"

# nothing written under /usr, the sandbox measured
changed=$(dpkg --verify vovuvakor | grep -v ' c /etc/vovuvakor/vovuvaKOR.ini$' || true)
[ -z "$changed" ] || fail "dpkg --verify: $changed"
exposure=$(systemd-analyze security --offline=yes --no-pager /lib/systemd/system/vovuvakor-watch@.service |
  sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
awk -v e="$exposure" 'BEGIN { exit !(e <= 2.0) }' || fail "exposure $exposure"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vovuvakor >/dev/null
! getent passwd vovuvakor >/dev/null || fail "the user vovuvakor is left"
! getent group vovuvakor >/dev/null || fail "the group vovuvakor is left"
[ ! -e /var/lib/vovuvakor ] || fail "/var/lib/vovuvakor is left"
[ ! -e /etc/vovuvakor ] || fail "/etc/vovuvakor is left"
[ ! -e /usr/lib/vovuvakor ] || fail "/usr/lib/vovuvakor is left"
echo "install_site: installed, used as a clerk and as root, dpkg --verify clean, exposure $exposure, purged clean"
