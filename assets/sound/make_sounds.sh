#!/usr/bin/env bash
# Synthesises every sound of the salon game into one folder, with sox only.
#
#   assets/sound/make_sounds.sh OUTDIR
#
# Writes 16-bit mono 44.1 kHz WAV files named as the game asks for them:
# sfx/0.wav .. sfx/25.wav (one-shot effects, one per slot of the effects list),
# sfx/miss.wav (the game's own clip for a tool let go where it does nothing),
# tool/0.wav .. tool/9.wav (tool loops) and music/salon.wav (the background
# music). Every sox call runs with -R (repeatable random numbers) and without
# dither, so two runs give the same bytes. See README.md in this folder for what
# each clip is.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
command -v sox >/dev/null || { echo "make_sounds: sox is not installed" >&2; exit 1; }

OUT=$1
# A clip left over from an earlier run must not pass for one this run made.
if [ -d "$OUT" ]; then find "$OUT" -name '*.wav' -delete; fi
mkdir -p "$OUT/sfx" "$OUT/tool" "$OUT/music"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

RATE=44100
# sox with repeatable noise, no dither, 16-bit mono output.
S() { sox -R -D -V1 "$@"; }
# gen FILE SYNTH... EFFECTS... : synthesise from nothing into FILE (a temporary
# part). The generators run at full scale, so 8 dB of headroom go in between the
# generators and the first shaping effect, which would otherwise clip.
SHAPING=" fade sinc lowpass highpass bandpass tremolo pitch vol trim reverb "
gen() {
  local f=$1 a shaping=0 pre=() post=()
  shift
  for a in "$@"; do
    if [ $shaping = 0 ] && [[ $SHAPING == *" $a "* ]]; then shaping=1; fi
    if [ $shaping = 0 ]; then pre+=("$a"); else post+=("$a"); fi
  done
  if [ ${#pre[@]} -eq 0 ]; then
    S -n -r $RATE -c 1 -b 16 "$f" "${post[@]}"
  else
    S -n -r $RATE -c 1 -b 16 "$f" "${pre[@]}" gain -8 "${post[@]}"
  fi
}
# delayed SECONDS IN OUT : IN shifted later by SECONDS of silence.
delayed() { S "$2" "$3" pad "$1"; }
# mixall OUT IN... : sum the inputs (each at its own level) into OUT.
mixall() {
  local out=$1; shift
  if [ $# -eq 1 ]; then cp "$1" "$out"; else S -m "$@" "$out"; fi
}
# calc EXPR : arithmetic on decimals.
calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }
# The game sounds up to three clips at once (music, tool, effect): every clip stays
# HEADROOM dB below the peak it is given, so that together they do not clip.
HEADROOM=3
# finish IN NAME PEAK_DB : normalise IN to PEAK_DB (negative) less the headroom and
# store as NAME.
finish() { S "$1" -r $RATE -c 1 -b 16 "$OUT/$2.wav" gain -n "$(calc "$3 - $HEADROOM")"; }

# bell NOTE DUR FILE : a soft bell (plucked string plus a sine an octave up).
bell() {
  gen "$TMP/b1.wav" synth "$2" pluck "$1" fade q 0.003 "$2" "$2"
  gen "$TMP/b2.wav" synth "$2" sine "$1" pitch 1200 fade q 0.003 "$2" "$2"
  S -m -v 0.8 "$TMP/b1.wav" -v 0.35 "$TMP/b2.wav" "$3"
}
# arpeggio OUT STEP DUR NOTE... : bells starting STEP seconds apart, mixed.
arpeggio() {
  local out=$1 step=$2 dur=$3; shift 3
  local i=0 parts=()
  for n in "$@"; do
    bell "$n" "$dur" "$TMP/a_$i.wav"
    delayed "$(calc "$i * $step")" "$TMP/a_$i.wav" "$TMP/ad_$i.wav"
    parts+=("$TMP/ad_$i.wav")
    i=$((i + 1))
  done
  mixall "$out" "${parts[@]}"
}
# chord OUT DUR NOTE... : notes sounding together, warm (triangle plus pluck).
chord() {
  local out=$1 dur=$2; shift 2
  local i=0 parts=()
  for n in "$@"; do
    gen "$TMP/c_$i.wav" synth "$dur" triangle "$n" synth "$dur" pluck mix "$n" fade q 0.01 "$dur" "$(calc "$dur * 0.7")"
    parts+=("$TMP/c_$i.wav")
    i=$((i + 1))
  done
  mixall "$out" "${parts[@]}"
}
# seq OUT DUR NOTE... : bells one after another, DUR seconds each.
seq_notes() {
  local out=$1 dur=$2; shift 2
  local i=0 parts=()
  for n in "$@"; do
    bell "$n" "$dur" "$TMP/s_$i.wav"
    parts+=("$TMP/s_$i.wav")
    i=$((i + 1))
  done
  S "${parts[@]}" "$out"
}

# ---------------------------------------------------------------- one-shots
# 0: something lands in the dustbin, a web vanishes: a round "bloop" with a sparkle.
gen "$TMP/p1.wav" synth 0.16 sine 220-880 fade q 0.004 0.16 0.12
gen "$TMP/p2.wav" synth 0.12 brownnoise lowpass 900 fade q 0.002 0.12 0.1
bell E7 0.3 "$TMP/p3.wav"
delayed 0.06 "$TMP/p3.wav" "$TMP/p3d.wav"
S -m -v 1 "$TMP/p1.wav" -v 0.5 "$TMP/p2.wav" -v 0.35 "$TMP/p3d.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx/0 -3

# 1: button click.
gen "$TMP/x1.wav" synth 0.05 sine 1400-700 fade q 0.001 0.05 0.045
gen "$TMP/x2.wav" synth 0.015 whitenoise highpass 2000 fade q 0.001 0.015 0.012
S -m "$TMP/x1.wav" -v 0.4 "$TMP/x2.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx/1 -4

# 2, 11, 19: slots no caller plays, kept so the later indexes stay in place; should one
# ever be played, it is a soft bubble.
for slot in 2 11 19; do
  gen "$TMP/x.wav" synth 0.1 sine 500-1000 fade q 0.004 0.1 0.07
  finish "$TMP/x.wav" "sfx/$slot" -12
done

# 3: a twig thrown away: a short dry rustle.
gen "$TMP/x.wav" synth 0.4 pinknoise sinc 1200-6000 tremolo 22 85 fade q 0.01 0.4 0.25
finish "$TMP/x.wav" sfx/3 -5

# 4: a dispensing bottle presses out a drop: a soft squish.
gen "$TMP/x1.wav" synth 0.28 sine 420-110 fade q 0.01 0.28 0.2
gen "$TMP/x2.wav" synth 0.28 brownnoise lowpass 700 tremolo 28 70 fade q 0.01 0.28 0.2
S -m "$TMP/x1.wav" -v 0.7 "$TMP/x2.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx/4 -4

# 5: shampoo lather: a little cluster of bubble pops.
parts=()
i=0
for hit in "0.00 600" "0.09 820" "0.16 520" "0.27 960" "0.36 700" "0.48 1100" "0.57 640" "0.69 880"; do
  read -r at freq <<<"$hit"
  gen "$TMP/bp_$i.wav" synth 0.07 sine "$freq-$((freq * 2))" fade q 0.002 0.07 0.05
  delayed "$at" "$TMP/bp_$i.wav" "$TMP/bpd_$i.wav"
  parts+=("$TMP/bpd_$i.wav")
  i=$((i + 1))
done
mixall "$TMP/x.wav" "${parts[@]}"
finish "$TMP/x.wav" sfx/5 -5

# 6: a makeover choice is tapped: a bright pluck.
bell A5 0.35 "$TMP/x1.wav"
bell E6 0.3 "$TMP/x2.wav"
delayed 0.05 "$TMP/x2.wav" "$TMP/x2d.wav"
S -m "$TMP/x1.wav" -v 0.7 "$TMP/x2d.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx/6 -3

# 7: a pimple is squeezed: a squelch and a pop.
gen "$TMP/x1.wav" synth 0.2 brownnoise lowpass 600 tremolo 40 80 fade q 0.01 0.2 0.08
gen "$TMP/x2.wav" synth 0.07 sine 1200-300 fade q 0.001 0.07 0.06
delayed 0.18 "$TMP/x2.wav" "$TMP/x2d.wav"
S -m -v 0.8 "$TMP/x1.wav" "$TMP/x2d.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx/7 -3

# 8: the laser zaps a pimple: a short "pew" with a glow.
gen "$TMP/x1.wav" synth 0.45 square 2200-250 lowpass 4000 tremolo 35 40 fade q 0.005 0.45 0.3
gen "$TMP/x2.wav" synth 0.45 sine 1760-440 fade q 0.005 0.45 0.3
S -m -v 0.5 "$TMP/x1.wav" "$TMP/x2.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx/8 -4

# 9: the rash cream goes on: a soft squirt.
gen "$TMP/x1.wav" synth 0.35 pinknoise lowpass 1800 fade q 0.02 0.35 0.25
gen "$TMP/x2.wav" synth 0.35 sine 260-180 fade q 0.02 0.35 0.25
S -m "$TMP/x1.wav" -v 0.6 "$TMP/x2.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx/9 -5

# 10: a task is finished: the celebration chime.
arpeggio "$TMP/x1.wav" 0.09 0.9 C6 E6 G6 C7
gen "$TMP/x2.wav" synth 1.4 sine 0 vol 0
S -m "$TMP/x1.wav" "$TMP/x2.wav" "$TMP/x3.wav"
S "$TMP/x3.wav" "$TMP/x.wav" reverb 35 50 70 fade q 0 1.4 0.5
finish "$TMP/x.wav" sfx/10 -2

# 12 to 18: praise after a makeover choice, seven different cheerful flourishes.
arpeggio "$TMP/x.wav" 0.08 0.6 C5 E5 G5 C6
finish "$TMP/x.wav" sfx/12 -3

chord "$TMP/x1.wav" 0.18 G4 B4 D5
chord "$TMP/x2.wav" 0.8 C5 E5 G5 C6
delayed 0.2 "$TMP/x2.wav" "$TMP/x2d.wav"
S -m "$TMP/x1.wav" "$TMP/x2d.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx/13 -3

gen "$TMP/x.wav" synth 0.6 sine 520-1560 synth 0.6 sine fmod 7 fade q 0.02 0.6 0.15
finish "$TMP/x.wav" sfx/14 -5

arpeggio "$TMP/x.wav" 0.06 0.5 E7 C7 G7 E7 C8
finish "$TMP/x.wav" sfx/15 -5

seq_notes "$TMP/x.wav" 0.1 G5 A5 B5 D6
bell G6 0.6 "$TMP/x2.wav"
S "$TMP/x.wav" "$TMP/x2.wav" "$TMP/x3.wav"
finish "$TMP/x3.wav" sfx/16 -3

arpeggio "$TMP/x.wav" 0.16 0.7 C6 F6 A6
finish "$TMP/x.wav" sfx/17 -3

arpeggio "$TMP/x.wav" 0.045 0.5 C5 D5 E5 G5 A5 C6 D6 E6 G6
finish "$TMP/x.wav" sfx/18 -3

# 20, 21: the makeover list slides on: two swooshes.
gen "$TMP/x.wav" synth 0.45 pinknoise sinc 700-5000 fade h 0.25 0.45 0.2
finish "$TMP/x.wav" sfx/20 -6
gen "$TMP/x1.wav" synth 0.35 pinknoise sinc 1500-7000 fade h 0.15 0.35 0.2
gen "$TMP/x2.wav" synth 0.2 sine 600-1200 fade q 0.01 0.2 0.15
delayed 0.15 "$TMP/x2.wav" "$TMP/x2d.wav"
S -m "$TMP/x1.wav" -v 0.4 "$TMP/x2d.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx/21 -6

# 22: before/after reveal, played three times: a drum hit.
gen "$TMP/x1.wav" synth 0.3 sine 170-55 fade q 0.002 0.3 0.27
gen "$TMP/x2.wav" synth 0.04 whitenoise lowpass 3000 fade q 0.001 0.04 0.035
S -m "$TMP/x1.wav" -v 0.5 "$TMP/x2.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx/22 -2

# 23: the new look is shown: a fanfare chord with the chime on top.
chord "$TMP/x1.wav" 1.5 C4 G4 C5 E5 G5
arpeggio "$TMP/x2.wav" 0.07 1.0 G6 C7 E7 G7
S -m "$TMP/x1.wav" -v 0.7 "$TMP/x2.wav" "$TMP/x3.wav"
S "$TMP/x3.wav" "$TMP/x.wav" reverb 30 50 60 fade q 0 1.5 0.6
finish "$TMP/x.wav" sfx/23 -2

# 24: the steamer starts: a puff of steam.
gen "$TMP/x.wav" synth 1.2 whitenoise sinc 1500-9000 fade q 0.08 1.2 0.7
finish "$TMP/x.wav" sfx/24 -7

# 25: photo: the camera shutter (click-clack).
gen "$TMP/x1.wav" synth 0.03 whitenoise sinc 1500-6000 fade q 0.001 0.03 0.025
gen "$TMP/x2.wav" synth 0.05 whitenoise sinc 800-4000 fade q 0.001 0.05 0.04
delayed 0.09 "$TMP/x2.wav" "$TMP/x2d.wav"
gen "$TMP/x3.wav" synth 0.03 sine 2500-1200 fade q 0.001 0.03 0.025
S -m "$TMP/x1.wav" "$TMP/x2d.wav" -v 0.5 "$TMP/x3.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx/25 -3

# miss (the game's own, outside the slots): a tool let go where it does nothing. A soft,
# friendly "boop" that dips and comes back, quieter than every slot, so it never scolds.
gen "$TMP/x1.wav" synth 0.22 sine 520-330 fade q 0.01 0.22 0.12
gen "$TMP/x2.wav" synth 0.14 sine 330-440 fade q 0.01 0.14 0.1
delayed 0.16 "$TMP/x2.wav" "$TMP/x2d.wav"
S -m "$TMP/x1.wav" -v 0.8 "$TMP/x2d.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx/miss -12

# ---------------------------------------------------------------- tool loops
# Each loop lasts 2 s; every modulation makes a whole number of cycles in that
# time and every tone a whole number of periods, so the loop point is seamless.
# They are made 3 s long and the middle 2 s kept, which leaves out the filters'
# settling at the start.
L=3
finish_loop() {
  S "$1" -r $RATE -c 1 -b 16 "$OUT/$2.wav" trim 0.5 2 gain -n "$(calc "$3 - $HEADROOM")"
}
# 0: web cleaner: swishing strokes of a duster.
gen "$TMP/x.wav" synth $L pinknoise sinc 1500-6000 tremolo 3 90
finish_loop "$TMP/x.wav" tool/0 -8
# 1: shower: running water.
gen "$TMP/x1.wav" synth $L whitenoise sinc 400-7000
gen "$TMP/x2.wav" synth $L pinknoise lowpass 1200 tremolo 7 30
S -m -v 0.6 "$TMP/x1.wav" "$TMP/x2.wav" "$TMP/x.wav"
finish_loop "$TMP/x.wav" tool/1 -8
# 2: towel and cotton: soft rubbing.
gen "$TMP/x.wav" synth $L brownnoise synth $L pinknoise mix lowpass 1400 tremolo 4 75
finish_loop "$TMP/x.wav" tool/2 -9
# 3: hair dryer: fan whir and motor hum.
gen "$TMP/x1.wav" synth $L pinknoise lowpass 2500
gen "$TMP/x2.wav" synth $L sine 150 synth $L sine mix 300 synth $L sine mix 450
S -m "$TMP/x1.wav" -v 0.35 "$TMP/x2.wav" "$TMP/x.wav"
finish_loop "$TMP/x.wav" tool/3 -8
# 4: comb and cream brush: scratchy strokes.
gen "$TMP/x.wav" synth $L pinknoise highpass 2000 tremolo 6 100
finish_loop "$TMP/x.wav" tool/4 -10
# 5: sprays (shaving cream, mask remover): a steady hiss.
gen "$TMP/x.wav" synth $L whitenoise highpass 3500 tremolo 2 15
finish_loop "$TMP/x.wav" tool/5 -10
# 6: trimmer: an electric buzz.
gen "$TMP/x1.wav" synth $L sawtooth 110 synth $L square mix 220 lowpass 2500 tremolo 25 20
gen "$TMP/x2.wav" synth $L whitenoise bandpass 3000 800
S -m "$TMP/x1.wav" -v 0.25 "$TMP/x2.wav" "$TMP/x.wav"
finish_loop "$TMP/x.wav" tool/6 -9
# 7: scissors: snip, snip, snip, snip.
gen "$TMP/x1.wav" synth 0.06 whitenoise sinc 2000-8000 fade q 0.001 0.06 0.05
gen "$TMP/x2.wav" synth 0.05 sine 3200-2200 fade q 0.001 0.05 0.04
S -m "$TMP/x1.wav" -v 0.6 "$TMP/x2.wav" "$TMP/x3.wav"
S "$TMP/x3.wav" "$TMP/x4.wav" pad 0 0.44
S "$TMP/x4.wav" "$TMP/x.wav" repeat 3
finish "$TMP/x.wav" tool/7 -6
# 8: razor: a gentle scrape with a low buzz.
gen "$TMP/x1.wav" synth $L whitenoise bandpass 1800 1200 tremolo 10 60
gen "$TMP/x2.wav" synth $L sine 60
S -m "$TMP/x1.wav" -v 0.3 "$TMP/x2.wav" "$TMP/x.wav"
finish_loop "$TMP/x.wav" tool/8 -9
# 9: steamer: a soft, breathing hiss.
gen "$TMP/x.wav" synth $L whitenoise sinc 500-2500 tremolo 0.5 40
finish_loop "$TMP/x.wav" tool/9 -10

# ---------------------------------------------------------------- music
# A gentle 16-bar tune in C major at 100 beats a minute: 38.4 s, made to loop.
# Bells on the melody, a soft pad holding each bar's chord, a round bass on beats
# one and three, and a light beat (kick, brush, shaker). Every note lasts a whole
# number of eighths (0.3 s, 13230 samples) and fades out within its length, so the
# parts stay sample-exact; the reverb's tail past the end is folded back onto the
# start, so the loop point is seamless.
#   bars 1-4  C  Am F  G     bars 5-8   C Am Dm G
#   bars 9-12 F  G  Em Am    bars 13-16 F G  C  G   (the last G leads back to C)
E=0.3           # an eighth note
BAR=2.4         # a bar: four beats
LOOP=38.4       # sixteen bars
eighths() { calc "$1 * $E"; }
# tone FILE TYPE NOTE EIGHTHS LEVEL : one note (or a rest, NOTE r) of TYPE.
tone() {
  local d
  d=$(eighths "$4")
  if [ "$3" = "r" ]; then
    gen "$1" trim 0 "$d"
  elif [ "$2" = "bell" ]; then
    gen "$TMP/tb1.wav" synth "$d" pluck "$3" fade q 0.004 "$d" "$(calc "$d * 0.9")"
    gen "$TMP/tb2.wav" synth "$d" sine "$3" fade q 0.004 "$d" "$(calc "$d * 0.9")"
    S -m -v "$(calc "$5 * 0.7")" "$TMP/tb1.wav" -v "$(calc "$5 * 0.4")" "$TMP/tb2.wav" "$1"
  else
    gen "$1" synth "$d" "$2" "$3" fade q 0.01 "$d" "$(calc "$d * 0.85")" vol "$5"
  fi
}
# track OUT TYPE LEVEL "NOTE:EIGHTHS ..." : notes one after another.
track() {
  local out=$1 type=$2 level=$3 i=0 parts=()
  for t in $4; do
    tone "$TMP/t_$i.wav" "$type" "${t%%:*}" "${t##*:}" "$level"
    parts+=("$TMP/t_$i.wav")
    i=$((i + 1))
  done
  S "${parts[@]}" "$out"
}
MELODY="E5:2 G5:2 C6:3 B5:1  A5:2 E5:2 C5:4  F5:2 A5:2 C6:2 A5:2  G5:3 F5:1 E5:2 D5:2 \
E5:2 G5:2 C6:2 E6:2  D6:2 C6:2 A5:4  F5:2 A5:2 D6:2 C6:2  B5:4 G5:2 r:2 \
A5:2 C6:2 F6:3 E6:1  D6:2 B5:2 G5:4  E6:2 B5:2 G5:2 B5:2  C6:4 A5:2 r:2 \
A5:1 B5:1 C6:2 A5:2 F5:2  G5:2 B5:2 D6:2 B5:2  C6:3 G5:1 E5:2 G5:2  B4:2 D5:2 G5:4"
BASS="C3:4 G3:4 A2:4 E3:4 F2:4 C3:4 G2:4 D3:4 C3:4 G3:4 A2:4 E3:4 D3:4 A3:4 G2:4 D3:4 \
F2:4 C3:4 G2:4 D3:4 E3:4 B3:4 A2:4 E3:4 F2:4 C3:4 G2:4 D3:4 C3:4 G3:4 G2:4 D3:4"
PADS="C4,E4,G4 C4,E4,A4 C4,F4,A4 B3,D4,G4 C4,E4,G4 C4,E4,A4 D4,F4,A4 B3,D4,G4 \
C4,F4,A4 B3,D4,G4 B3,E4,G4 C4,E4,A4 C4,F4,A4 B3,D4,G4 C4,E4,G4 B3,D4,G4"
track "$TMP/melody.wav" bell 1.0 "$MELODY"
track "$TMP/bass.wav" triangle 0.9 "$BASS"
# The pad: each bar's chord swelling in and out, warm triangles under a lowpass.
i=0
pparts=()
for chord_notes in $PADS; do
  IFS=, read -r n1 n2 n3 <<<"$chord_notes"
  gen "$TMP/pad_$i.wav" synth $BAR triangle "$n1" synth $BAR triangle mix "$n2" \
    synth $BAR triangle mix "$n3" lowpass 1400 tremolo 2.5 12 fade h 0.35 $BAR 0.6
  pparts+=("$TMP/pad_$i.wav")
  i=$((i + 1))
done
S "${pparts[@]}" "$TMP/pad.wav"
# One bar of the beat: a round kick on one and three, a brush on two and four, a
# shaker on every eighth; then sixteen bars of it.
gen "$TMP/kick.wav" synth 0.3 sine 120-45 fade q 0.002 0.3 0.26
gen "$TMP/brush.wav" synth 0.16 pinknoise bandpass 3000 2000 fade q 0.003 0.16 0.14
gen "$TMP/shake.wav" synth 0.05 whitenoise highpass 6000 fade q 0.002 0.05 0.04
beat=()
for k in 0 1.2; do delayed "$k" "$TMP/kick.wav" "$TMP/k_$k.wav"; beat+=(-v 0.9 "$TMP/k_$k.wav"); done
for b in 0.6 1.8; do delayed "$b" "$TMP/brush.wav" "$TMP/b_$b.wav"; beat+=(-v 0.35 "$TMP/b_$b.wav"); done
for n in 0 1 2 3 4 5 6 7; do
  at=$(eighths "$n")
  delayed "$at" "$TMP/shake.wav" "$TMP/s_$n.wav"
  if [ $((n % 2)) = 0 ]; then beat+=(-v 0.12 "$TMP/s_$n.wav"); else beat+=(-v 0.2 "$TMP/s_$n.wav"); fi
done
gen "$TMP/bar_len.wav" trim 0 $BAR
S -m "${beat[@]}" -v 0 "$TMP/bar_len.wav" "$TMP/beat_bar_long.wav"
S "$TMP/beat_bar_long.wav" "$TMP/beat_bar.wav" trim 0 $BAR
S "$TMP/beat_bar.wav" "$TMP/beat.wav" repeat 15
S -m -v 0.9 "$TMP/melody.wav" -v 0.45 "$TMP/pad.wav" -v 0.8 "$TMP/bass.wav" \
  -v 0.6 "$TMP/beat.wav" "$TMP/mix.wav"
# A little room, its tail folded back onto the start.
S "$TMP/mix.wav" "$TMP/room.wav" gain -6 pad 0 3 reverb 30 50 70
S "$TMP/room.wav" "$TMP/body.wav" trim 0 $LOOP
S "$TMP/room.wav" "$TMP/tail.wav" trim $LOOP
S -m -v 1 "$TMP/body.wav" -v 1 "$TMP/tail.wav" "$TMP/music.wav"
# Background: well under the effects, so a tool or a cheer always stands out.
finish "$TMP/music.wav" music/salon -10

echo "make_sounds: wrote $(find "$OUT" -name '*.wav' | wc -l) sound files into $OUT"
