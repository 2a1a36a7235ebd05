#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests and benchmarks.
#   pg-test-cluster.sh start STATE_DIR   initdb into a temporary folder, start on a free
#                                        loopback port, write the URL to STATE_DIR/url
#   pg-test-cluster.sh stop STATE_DIR    stop it and remove its folder
# PostgreSQL refuses to run as root: started as root, the cluster runs as "nobody".
# Durability is off (fsync) unless ZX_PG_DURABLE=1: the tests need a database, not a
# crash-safe one; the benchmarks ask for the same commit guarantee as SQLite's WAL.
set -euo pipefail
cmd=${1:?start or stop}
state=${2:?state folder}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "pg-test-cluster: no PostgreSQL server binaries (postgresql)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case "$cmd" in
start)
  if [ -f "$state/folder" ]; then "$0" stop "$state" || true; fi
  mkdir -p "$state"
  folder=$(mktemp -d "${TMPDIR:-/tmp}/zx-pgtest.XXXXXX")
  chmod 755 "$folder"
  [ "$(id -u)" -ne 0 ] || chown nobody "$folder"
  echo "$folder" > "$state/folder"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  as_owner "$bin/initdb" -D "$folder/data" -U zxtest --auth=trust --encoding=UTF8 --locale=C.UTF-8 \
    -N >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
  opts="-c listen_addresses=127.0.0.1 -p $port -k $folder -c max_connections=300"
  opts+=" -c shared_buffers=64MB -c synchronous_commit=off"
  if [ "${ZX_PG_DURABLE:-0}" != 1 ]; then opts+=" -c fsync=off -c full_page_writes=off"; fi
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 -o "$opts" start >/dev/null \
    || { cat "$folder/server.log" >&2; exit 1; }
  echo "postgresql://zxtest@127.0.0.1:$port/postgres" > "$state/url"
  echo "pg-test-cluster: $(cat "$state/url")"
  ;;
stop)
  [ -f "$state/folder" ] || exit 0
  folder=$(cat "$state/folder")
  if [ -d "$folder/data" ]; then
    as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$folder" "$state/folder" "$state/url"
  ;;
*) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
