#!/usr/bin/env bash
# Starts OpenSSL's test server twice on 127.0.0.1 (the test authority's
# certificate for localhost, and one for another host name), each serving
# files/manager/update.ini from a folder of its own, then runs the client
# test (tls_client.cpp) against them; through Wine when given wine-run.
#   tls_client_test.sh <tls folder> <client command...>
set -euo pipefail
tls="$1"
shift
work="$(mktemp -d)"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/www/files/manager"
# -HTTP sends the file as it is, headers and all.
printf 'HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n13' > "$work/www/files/manager/update.ini"
# A port nothing listens on.
free_port() {
    local p
    while :; do
        p=$((20000 + RANDOM % 40000))
        (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
    done
}
serve() {   # <name> <port>
    (cd "$work/www" && exec openssl s_server -quiet -HTTP -accept "127.0.0.1:$2" \
        -cert "$tls/$1.pem" -key "$tls/$1.key" </dev/null >"$work/$1.log" 2>&1) &
    pids+=($!)
}
port="$(free_port)"
other="$(free_port)"
serve server "$port"
serve otherhost "$other"
for p in "$port" "$other"; do
    for _ in $(seq 1 50); do
        (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null && break
        sleep 0.1
    done
done
OCM_TLS_PORT="$port" OCM_TLS_OTHER_HOST_PORT="$other" "$@"
