#!/usr/bin/env bash
# Load on velbrix-scores with wrk, bounded in time: results stored a second and page views a
# second, with the 99th percentile of latency, on SQLite and on PostgreSQL, beside cpp-httplib
# with one empty handler (velbrix-scores-floor) as the floor. Both serve with a thread for each
# connection wrk opens: cpp-httplib keeps a worker for each open connection. Writes the table into
# BENCHMARKS.md between the server markers. Not part of CI.
#
# Usage: scripts/bench_server.sh [build-dir]       (default: build-server-release)
# BENCH_SECONDS (default 10) per run, BENCH_CONNECTIONS (default "64 8": each count in turn),
# BENCH_THREADS (default 2). Many connections show the rates; few show the latency when the
# machine is not overloaded (wrk runs on the same cores).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(mkdir -p "${1:-$here/build-server-release}" && cd "${1:-$here/build-server-release}" && pwd)"
seconds="${BENCH_SECONDS:-10}"
connection_counts="${BENCH_CONNECTIONS:-64 8}"
wrk_threads="${BENCH_THREADS:-2}"

for p in wrk postgresql curl libcpp-httplib-dev libsqlite3-dev libpqxx-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "$p"
  fi
done
# Only the server and the floor, in Release: the game and its data are not needed.
cmake -S "$here" --preset release -B "$build" -DVELBRIX_BUILD_TESTS=OFF -DVELBRIX_BUILD_BENCH=OFF \
  -DVELBRIX_GENERATE_DATA=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target velbrix-scores velbrix-scores-floor

work="$(mktemp -d)"
pids=()
pg_bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
as_pg=()
[ "$(id -u)" -eq 0 ] && as_pg=(runuser -u nobody --)
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -d "$work/pg" ] && "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -m immediate stop \
    >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
[ "$(id -u)" -eq 0 ] && chown nobody "$work"

# Starts a server (its command after the log file's name) on a port it picks itself, and sets
# `port` once it says where it listens.
start_server() {
  local log="$1"
  shift
  : >"$log"
  "$@" 2>"$log" &
  pids+=($!)
  for _ in $(seq 200); do
    port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -n 1)"
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  echo "the server did not start:" >&2
  cat "$log" >&2
  return 1
}

# One wrk run: "requests/s p99-ms" of its report.
run_wrk() {
  local url="$1" script="${2:-}" args=(-t "$wrk_threads" -c "$connections" -d "${seconds}s" --latency)
  [ -n "$script" ] && args+=(-s "$script")
  wrk "${args[@]}" "$url" >"$work/wrk.txt"
  local rps p99
  rps="$(awk '/^Requests\/sec:/ { printf "%.0f", $2 }' "$work/wrk.txt")"
  p99="$(awk '$1 == "99%" { v = $2; if (v ~ /us$/) { sub(/us$/, "", v); v /= 1000 }
           else if (v ~ /ms$/) { sub(/ms$/, "", v) } else if (v ~ /s$/) { sub(/s$/, "", v); v *= 1000 }
           printf "%.2f", v }' "$work/wrk.txt")"
  local bad
  bad="$(awk '/Non-2xx/ { print $NF }' "$work/wrk.txt")"
  [ -n "$bad" ] && echo "  ($bad answers were not 2xx)" >&2
  echo "$rps $p99"
}

rows=()

bench_server() {
  local label="$1" database="$2"
  shift 2
  start_server "$work/server.log" "$build/server/velbrix-scores" --listen 127.0.0.1:0 \
    --database "$database" "$@" --results-per-minute 1000000 --threads "$connections"
  # A table of results to show.
  echo "== $label: results"
  read -r res_rps res_p99 < <(run_wrk "http://127.0.0.1:$port/" "$here/server/bench_results.lua")
  echo "== $label: page views"
  read -r page_rps page_p99 < <(run_wrk \
    "http://127.0.0.1:$port/cgi/version.pl?prg=Velbrix&show&type=0")
  local stored
  stored="$(curl -s "http://127.0.0.1:$port/api/scores" | sed -n 's/.*"total":\([0-9]*\).*/\1/p')"
  rows+=("| $connections | $label | results stored | $res_rps | $res_p99 | $stored stored |")
  rows+=("| $connections | $label | page views (first 100 of them) | $page_rps | $page_p99 | $(awk -v a="$page_rps" -v b="$floor_rps" 'BEGIN { printf "%.2f of the floor", a / b }') |")
  kill "${pids[-1]}"
  wait "${pids[-1]}" 2>/dev/null || true
}

pg_port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"${as_pg[@]}" "$pg_bin/initdb" -D "$work/pg" -U postgres --auth=trust -E UTF8 >/dev/null
"${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -w -l "$work/pg.log" \
  -o "-p $pg_port -k $work -c listen_addresses=127.0.0.1" start >/dev/null

for connections in $connection_counts; do
  echo "== $connections connections: floor, cpp-httplib with one empty handler"
  start_server "$work/floor.log" "$build/server/velbrix-scores-floor" 0 "$connections"
  read -r floor_rps floor_p99 < <(run_wrk "http://127.0.0.1:$port/")
  rows+=("| $connections | floor | empty handler | $floor_rps | $floor_p99 | |")
  kill "${pids[-1]}"
  wait "${pids[-1]}" 2>/dev/null || true
  bench_server "SQLite, sync full" "sqlite:$work/full-$connections.db" --sqlite-sync full
  bench_server "SQLite, sync normal" "sqlite:$work/normal-$connections.db" --sqlite-sync normal
  "${as_pg[@]}" "$pg_bin/psql" -h 127.0.0.1 -p "$pg_port" -U postgres -q -c \
    "DROP TABLE IF EXISTS results, blocked, schema_version" >/dev/null
  bench_server PostgreSQL "postgresql://postgres@127.0.0.1:$pg_port/postgres"
done

machine="$(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
table="$work/table.md"
{
  echo "Measured $(date -u +%Y-%m-%d) on $machine; wrk with $wrk_threads threads, ${seconds} s a run, on the same machine as the server; the server with a thread for each connection."
  echo
  echo "| Connections | Server | Load | Requests/s | p99 ms | |"
  echo "|---|---|---|---|---|---|"
  printf '%s\n' "${rows[@]}"
} >"$table"
cat "$table"
python3 - "$here/BENCHMARKS.md" "$table" <<'PY'
import sys
path, table = sys.argv[1], open(sys.argv[2]).read()
text = open(path).read()
begin, end = "<!-- server-bench:begin -->", "<!-- server-bench:end -->"
a, b = text.index(begin) + len(begin), text.index(end)
open(path, "w").write(text[:a] + "\n" + table + text[b:])
PY
