# Sourced: starts Xvfb with a window manager on a free display number and exports DISPLAY.
# Everything started here is stopped when the calling shell exits.

start_virtual_display() {
    local number=99
    while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do
        number=$((number + 1))
    done
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    VIRTUAL_DISPLAY_PIDS=($!)
    trap 'kill "${VIRTUAL_DISPLAY_PIDS[@]}" 2>/dev/null || true' EXIT
    export DISPLAY=":$number"

    local deadline=$((SECONDS + 30))
    until xdpyinfo >/dev/null 2>&1; do
        if ((SECONDS > deadline)); then
            echo "Xvfb did not start on $DISPLAY" >&2
            return 1
        fi
        sleep 0.1
    done
    openbox >/dev/null 2>&1 &
    VIRTUAL_DISPLAY_PIDS+=($!)
    # openbox announces itself on the root window once it manages the screen.
    deadline=$((SECONDS + 30))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if ((SECONDS > deadline)); then
            echo "openbox did not start on $DISPLAY" >&2
            return 1
        fi
        sleep 0.1
    done
    start_tray_host
}

# A notification area for the tray icon, where the tray host is installed (the tests need it,
# running the client does not).
start_tray_host() {
    command -v trayer >/dev/null || return 0
    trayer --edge bottom --align right --widthtype request --height 28 --SetDockType true \
        --transparent false --tint 0x402020 >/dev/null 2>&1 &
    VIRTUAL_DISPLAY_PIDS+=($!)
    local deadline=$((SECONDS + 30))
    until xdotool search --classname trayer >/dev/null 2>&1; do
        if ((SECONDS > deadline)); then
            echo "trayer did not start on $DISPLAY" >&2
            return 1
        fi
        sleep 0.1
    done
}
