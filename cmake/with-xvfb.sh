#!/bin/sh
# Runs a command inside a virtual X server of its own.
# -noreset: an X server resets when its last client leaves, and a window test that connects while the
# reset is under way (the test before it has just closed its window; a loaded machine makes the reset
# slow) is refused, so SDL falls back to its offscreen driver.
# -displayfd: Xvfb picks a free display number itself, taking its lock, so runs that start at the same
# time never pick the same one (`xvfb-run -a` looks for a free number before its server takes it).
set -u
dir=$(mktemp -d) || exit 1
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
server=$!
tries=0
until grep -q . "$dir/display" 2>/dev/null; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 600 ]; then
        echo "with-xvfb: Xvfb did not start" >&2
        kill "$server" 2>/dev/null
        rm -rf "$dir"
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY
unset WAYLAND_DISPLAY
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit "$status"
