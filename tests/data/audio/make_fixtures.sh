#!/bin/sh
# Regenerates the small sounds the audio tests load. Needs sox, oggenc, lame and python3.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# 0.2 s of 1 kHz at half scale, mono 22050 Hz: the plain effect.
sox -n -r 22050 -c 1 -b 16 "$tmp/beep.wav" synth 0.2 sine 1000 vol 0.5
oggenc -Q --serial 1 -q 4 -o beep.ogg "$tmp/beep.wav"

# Stereo 44100 Hz, the tone on the left only: checks the channel layout and the rate change.
sox -n -r 44100 -c 2 -b 16 "$tmp/left.wav" synth 0.2 sine 1000 sine 1000 vol 0.5 remix 1 0
oggenc -Q --serial 2 -q 4 -o left44k.ogg "$tmp/left.wav"

# Streamed music: the same kind of tone as WAV (8-bit) and as MP3.
sox -n -r 22050 -c 1 -b 8 -e unsigned-integer music8.wav synth 0.3 sine 500 vol 0.5
sox -n -r 44100 -c 2 -b 16 "$tmp/music.wav" synth 0.5 sine 500 vol 0.5
lame --silent -b 64 "$tmp/music.wav" music.mp3

/usr/bin/python3 make_module.py orders.mod
