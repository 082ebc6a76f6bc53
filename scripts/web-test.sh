#!/usr/bin/env bash
# The browser test of the web build, a command of its own (not part of CI: building the seven
# libraries and the game with Emscripten from cold takes about 7.5 minutes on 4 cores, the
# test itself about 7 more):
#
#   scripts/web-test.sh [OUT_DIR]     # default build/web/test
#
# Installs Debian's chromium and playwright-core from npm (driving that Chromium: Playwright's
# own browser download is not used), builds the web target with scripts/web.sh (the libraries
# are built once and reused), serves build/web/site/ on 127.0.0.1, and runs
# scripts/web/browser_test.mjs: a plain start fetches only the common package before its first
# frame, a level opened from the game waits for its package (and says so when it does not
# come), the bot plays the first task of Customer1, the screenshot is the level, the
# preferences survive a reload; figures and screenshots go to OUT_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT=$(realpath -m "${1:-build/web/test}")
CACHE=${SALON_WEB_CACHE:-$HOME/.cache/salon-web}
PLAYWRIGHT_VERSION=1.66.1
mkdir -p "$OUT"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  echo "web-test: installing chromium"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends chromium
fi

NODE_DIR=$CACHE/node
if [ ! -f "$NODE_DIR/node_modules/playwright-core/package.json" ] ||
   ! grep -q "\"version\": \"$PLAYWRIGHT_VERSION\"" "$NODE_DIR/node_modules/playwright-core/package.json"; then
  echo "web-test: installing playwright-core $PLAYWRIGHT_VERSION"
  mkdir -p "$NODE_DIR"
  # (Only the library: no browser of its own is downloaded.)
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --silent --no-audit --no-fund \
    --prefix "$NODE_DIR" "playwright-core@$PLAYWRIGHT_VERSION"
fi

bash scripts/web.sh

# A static server on 127.0.0.1, on a port the system picks.
PORT_FILE=$(mktemp)
python3 - "$ROOT/build/web/site" "$PORT_FILE" <<'PY' &
import functools, http.server, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
handler = functools.partial(Quiet, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
open(sys.argv[2], "w").write(str(server.server_address[1]))
server.serve_forever()
PY
SERVER=$!
trap 'kill $SERVER 2>/dev/null; rm -f "$PORT_FILE"' EXIT
for _ in $(seq 50); do [ -s "$PORT_FILE" ] && break; sleep 0.1; done
PORT=$(cat "$PORT_FILE")
echo "web-test: serving build/web/site on http://127.0.0.1:$PORT"

start=$(date +%s)
SALON_NODE_DIR=$NODE_DIR node scripts/web/browser_test.mjs "http://127.0.0.1:$PORT" "$OUT"
echo "web-test: the browser test took $(($(date +%s) - start)) s; screenshots and figures in $OUT"
