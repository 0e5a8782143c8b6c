#!/bin/bash
# hoistmar in a terminal that shows images, kitty (TERM=xterm-kitty) and iTerm2
# (TERM_PROGRAM=iTerm.app), in a 160 x 48 tmux pane whose raw output is recorded: the flag
# is sent once, as a 4-bit indexed PNG (a few KB, not raw pixels) in base64, and that PNG
# is the picture hoistmar-shot makes of the same flag, pixel for pixel; a key ends it with
# status 0. The slideshow's first slide is sent with its title drawn in the image, as
# hoistmar-shot --title draws it (only symbols write the title as text).
#   kitty:  APC G a=T,...,m=1 ; base64 ST, APC G m=1 ; base64 ST ... the last with m=0
#   iTerm2: OSC 1337 ; File=inline=1;... : base64 BEL
# Usage: terminal_images.sh HOISTMAR HOISTMAR_SHOT
set -u
source "$(dirname "$0")/common.sh"
need tmux perl base64 compare
readonly HOISTMAR=$1 HOISTMAR_SHOT=$2
readonly FLAGS=(trans gay-brazil-flag)
readonly FIRST_SLIDE=abrosexual
readonly MAX_PAYLOAD_BYTES=65536   # raw 640 x 480 pixels would be 300 KB at one byte each
readonly PNG_INDEXED=3             # IHDR colour type: palette
readonly PNG_INDEX_BITS=4          # IHDR bit depth: the adapter's 16 colours

# Each terminal: its environment, and a Perl pattern matching one chunk of an image, its
# keys ($1; kitty's first chunk of an image has a=T) and its base64 ($2).
readonly -A TERMINAL_ENVIRONMENT=(
    [kitty]="TERM=xterm-kitty"
    [iterm2]="TERM=xterm-256color TERM_PROGRAM=iTerm.app"
)
readonly -A IMAGE_CHUNK=(
    [kitty]='\e_G([^;\e]*);([A-Za-z0-9+/=]*)\e\\'
    [iterm2]='\e\]1337;(File=[^:\a]*):([A-Za-z0-9+/=]*)\a'
)

# The base64 of every image in the recording, one a line: kitty's chunks joined in order.
images_base64() {
    local terminal=$1 recording=$2
    CHUNK=${IMAGE_CHUNK[$terminal]} perl -0777 -ne '
        my @images;
        while (/$ENV{CHUNK}/g) {
            my ($keys, $data) = ($1, $2);
            push @images, "" if $keys =~ /^File=|(^|,)a=T/;
            $images[-1] .= $data if @images;
        }
        print "$_\n" for @images;' "$recording"
}

image_sent() { [[ -n $(images_base64 "$1" "$2") ]]; }

# Bit depth and colour type from the IHDR (bytes 24 and 25 of a PNG), e.g. "8 3".
png_depth_and_type() {
    od -A n -t u1 -j 24 -N 2 "$1" | xargs
}

# Shows the flag (or the slideshow) in the pane as the terminal and checks what was sent;
# the key that ends it: Space, or Escape for the slideshow, on whose first slide Space
# would move on.
check_image() {
    local terminal=$1 flag=$2 case="$1 $2" key=Space
    [[ $flag == slideshow ]] && key=Escape
    local recording=$WORK_DIR/$terminal-$flag.raw sent=$WORK_DIR/$terminal-$flag.png
    local images differing
    in_tmux pipe-pane -O -t e2e "cat >'$recording'"
    run_in_pane "env -u TMUX -u TERM_PROGRAM HOISTMAR_DISPLAY=terminal ${TERMINAL_ENVIRONMENT[$terminal]} $HOISTMAR $flag"
    eventually image_sent "$terminal" "$recording" || fail "[$case] no image was sent: $(head -c 300 "$recording" | cat -v)"
    in_tmux send-keys -t e2e $key
    [[ $(pane_status) == 0 ]] || fail "[$case] a key ended the display with status $(pane_status)"
    eventually grep -a -q "status$RUN_NUMBER=[0-9]" "$recording" || fail "[$case] the recording is not complete"
    in_tmux pipe-pane -t e2e

    images=$(images_base64 "$terminal" "$recording")
    [[ $(wc -l <<<"$images") == 1 ]] || fail "[$case] $(wc -l <<<"$images") images were sent, not 1"
    ((${#images} < MAX_PAYLOAD_BYTES)) || fail "[$case] the image is ${#images} bytes of base64"
    base64 -d <<<"$images" >"$sent" || fail "[$case] the payload is not base64"
    [[ $(png_depth_and_type "$sent") == "$PNG_INDEX_BITS $PNG_INDEXED" ]] ||
        fail "[$case] not a 4-bit indexed PNG: depth and colour type $(png_depth_and_type "$sent")"
    differing=$(compare -metric AE "$sent" "$WORK_DIR/shots/$flag.png" null: 2>&1)
    [[ $differing == 0 ]] || fail "[$case] the image differs from hoistmar-shot's: $differing"
    echo "ok: $case, ${#images} bytes of base64"
}

mkdir "$WORK_DIR/shots"
"$HOISTMAR_SHOT" --out "$WORK_DIR/shots" "${FLAGS[@]}" >/dev/null || fail "hoistmar-shot failed"
mkdir "$WORK_DIR/titled"
"$HOISTMAR_SHOT" --title --out "$WORK_DIR/titled" "$FIRST_SLIDE" >/dev/null || fail "hoistmar-shot --title failed"
mv "$WORK_DIR/titled/$FIRST_SLIDE.png" "$WORK_DIR/shots/slideshow.png"
start_tmux
for terminal in kitty iterm2; do
    for flag in "${FLAGS[@]}" slideshow; do
        check_image "$terminal" "$flag"
    done
done
echo "PASS"
