#!/usr/bin/env bash
# Synthesises every sound of the salon game into one folder, with sox only.
#
#   assets/sound/make_sounds.sh OUTDIR
#
# Writes 16-bit mono 44.1 kHz WAV files: sfx_00_*.wav .. sfx_25_*.wav (one-shot
# effects, one per slot of the effects list), tool_0_*.wav .. tool_9_*.wav (tool
# loops) and music_loop.wav (background music). Every sox call runs with -R
# (repeatable random numbers) and without dither, so two runs give the same
# bytes. See README.md in this folder for what each file is.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
command -v sox >/dev/null || { echo "make_sounds: sox is not installed" >&2; exit 1; }

OUT=$1
mkdir -p "$OUT"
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
# finish IN NAME PEAK_DB : normalise IN to PEAK_DB (negative) and store as NAME.
finish() { S "$1" -r $RATE -c 1 -b 16 "$OUT/$2" gain -n "$3"; }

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
finish "$TMP/x.wav" sfx_00_bin_pop.wav -3

# 1: button click.
gen "$TMP/x1.wav" synth 0.05 sine 1400-700 fade q 0.001 0.05 0.045
gen "$TMP/x2.wav" synth 0.015 whitenoise highpass 2000 fade q 0.001 0.015 0.012
S -m "$TMP/x1.wav" -v 0.4 "$TMP/x2.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx_01_click.wav -4

# 2, 11, 19: slots no caller plays; a quiet tick keeps later indexes in place.
for slot in 02 11 19; do
  gen "$TMP/x.wav" synth 0.04 sine 900 fade q 0.002 0.04 0.035
  finish "$TMP/x.wav" "sfx_${slot}_unused.wav" -18
done

# 3: a twig thrown away: a short dry rustle.
gen "$TMP/x.wav" synth 0.4 pinknoise sinc 1200-6000 tremolo 22 85 fade q 0.01 0.4 0.25
finish "$TMP/x.wav" sfx_03_rustle.wav -5

# 4: a dispensing bottle presses out a drop: a soft squish.
gen "$TMP/x1.wav" synth 0.28 sine 420-110 fade q 0.01 0.28 0.2
gen "$TMP/x2.wav" synth 0.28 brownnoise lowpass 700 tremolo 28 70 fade q 0.01 0.28 0.2
S -m "$TMP/x1.wav" -v 0.7 "$TMP/x2.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx_04_squish.wav -4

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
finish "$TMP/x.wav" sfx_05_bubbles.wav -5

# 6: a makeover choice is tapped: a bright pluck.
bell A5 0.35 "$TMP/x1.wav"
bell E6 0.3 "$TMP/x2.wav"
delayed 0.05 "$TMP/x2.wav" "$TMP/x2d.wav"
S -m "$TMP/x1.wav" -v 0.7 "$TMP/x2d.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx_06_pick.wav -3

# 7: a pimple is squeezed: a squelch and a pop.
gen "$TMP/x1.wav" synth 0.2 brownnoise lowpass 600 tremolo 40 80 fade q 0.01 0.2 0.08
gen "$TMP/x2.wav" synth 0.07 sine 1200-300 fade q 0.001 0.07 0.06
delayed 0.18 "$TMP/x2.wav" "$TMP/x2d.wav"
S -m -v 0.8 "$TMP/x1.wav" "$TMP/x2d.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx_07_squeeze_pop.wav -3

# 8: the laser zaps a pimple: a short "pew" with a glow.
gen "$TMP/x1.wav" synth 0.45 square 2200-250 lowpass 4000 tremolo 35 40 fade q 0.005 0.45 0.3
gen "$TMP/x2.wav" synth 0.45 sine 1760-440 fade q 0.005 0.45 0.3
S -m -v 0.5 "$TMP/x1.wav" "$TMP/x2.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx_08_laser_zap.wav -4

# 9: the rash cream goes on: a soft squirt.
gen "$TMP/x1.wav" synth 0.35 pinknoise lowpass 1800 fade q 0.02 0.35 0.25
gen "$TMP/x2.wav" synth 0.35 sine 260-180 fade q 0.02 0.35 0.25
S -m "$TMP/x1.wav" -v 0.6 "$TMP/x2.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx_09_cream_squirt.wav -5

# 10: a task is finished: the celebration chime.
arpeggio "$TMP/x1.wav" 0.09 0.9 C6 E6 G6 C7
gen "$TMP/x2.wav" synth 1.4 sine 0 vol 0
S -m "$TMP/x1.wav" "$TMP/x2.wav" "$TMP/x3.wav"
S "$TMP/x3.wav" "$TMP/x.wav" reverb 35 50 70 fade q 0 1.4 0.5
finish "$TMP/x.wav" sfx_10_task_complete.wav -2

# 12 to 18: praise after a makeover choice, seven different cheerful flourishes.
arpeggio "$TMP/x.wav" 0.08 0.6 C5 E5 G5 C6
finish "$TMP/x.wav" sfx_12_praise_rise.wav -3

chord "$TMP/x1.wav" 0.18 G4 B4 D5
chord "$TMP/x2.wav" 0.8 C5 E5 G5 C6
delayed 0.2 "$TMP/x2.wav" "$TMP/x2d.wav"
S -m "$TMP/x1.wav" "$TMP/x2d.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx_13_praise_tada.wav -3

gen "$TMP/x.wav" synth 0.6 sine 520-1560 synth 0.6 sine fmod 7 fade q 0.02 0.6 0.15
finish "$TMP/x.wav" sfx_14_praise_whistle.wav -5

arpeggio "$TMP/x.wav" 0.06 0.5 E7 C7 G7 E7 C8
finish "$TMP/x.wav" sfx_15_praise_sparkle.wav -5

seq_notes "$TMP/x.wav" 0.1 G5 A5 B5 D6
bell G6 0.6 "$TMP/x2.wav"
S "$TMP/x.wav" "$TMP/x2.wav" "$TMP/x3.wav"
finish "$TMP/x3.wav" sfx_16_praise_marimba.wav -3

arpeggio "$TMP/x.wav" 0.16 0.7 C6 F6 A6
finish "$TMP/x.wav" sfx_17_praise_dingding.wav -3

arpeggio "$TMP/x.wav" 0.045 0.5 C5 D5 E5 G5 A5 C6 D6 E6 G6
finish "$TMP/x.wav" sfx_18_praise_harp.wav -3

# 20, 21: the makeover list slides on: two swooshes.
gen "$TMP/x.wav" synth 0.45 pinknoise sinc 700-5000 fade h 0.25 0.45 0.2
finish "$TMP/x.wav" sfx_20_swoosh.wav -6
gen "$TMP/x1.wav" synth 0.35 pinknoise sinc 1500-7000 fade h 0.15 0.35 0.2
gen "$TMP/x2.wav" synth 0.2 sine 600-1200 fade q 0.01 0.2 0.15
delayed 0.15 "$TMP/x2.wav" "$TMP/x2d.wav"
S -m "$TMP/x1.wav" -v 0.4 "$TMP/x2d.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx_21_swoosh_up.wav -6

# 22: before/after reveal, played three times: a drum hit.
gen "$TMP/x1.wav" synth 0.3 sine 170-55 fade q 0.002 0.3 0.27
gen "$TMP/x2.wav" synth 0.04 whitenoise lowpass 3000 fade q 0.001 0.04 0.035
S -m "$TMP/x1.wav" -v 0.5 "$TMP/x2.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx_22_drum.wav -2

# 23: the new look is shown: a fanfare chord with the chime on top.
chord "$TMP/x1.wav" 1.5 C4 G4 C5 E5 G5
arpeggio "$TMP/x2.wav" 0.07 1.0 G6 C7 E7 G7
S -m "$TMP/x1.wav" -v 0.7 "$TMP/x2.wav" "$TMP/x3.wav"
S "$TMP/x3.wav" "$TMP/x.wav" reverb 30 50 60 fade q 0 1.5 0.6
finish "$TMP/x.wav" sfx_23_fanfare.wav -2

# 24: the steamer starts: a puff of steam.
gen "$TMP/x.wav" synth 1.2 whitenoise sinc 1500-9000 fade q 0.08 1.2 0.7
finish "$TMP/x.wav" sfx_24_steam_puff.wav -7

# 25: photo: the camera shutter (click-clack).
gen "$TMP/x1.wav" synth 0.03 whitenoise sinc 1500-6000 fade q 0.001 0.03 0.025
gen "$TMP/x2.wav" synth 0.05 whitenoise sinc 800-4000 fade q 0.001 0.05 0.04
delayed 0.09 "$TMP/x2.wav" "$TMP/x2d.wav"
gen "$TMP/x3.wav" synth 0.03 sine 2500-1200 fade q 0.001 0.03 0.025
S -m "$TMP/x1.wav" "$TMP/x2d.wav" -v 0.5 "$TMP/x3.wav" "$TMP/x.wav"
finish "$TMP/x.wav" sfx_25_shutter.wav -3

# ---------------------------------------------------------------- tool loops
# Each loop lasts 2 s; every modulation makes a whole number of cycles in that
# time and every tone a whole number of periods, so the loop point is seamless.
# They are made 3 s long and the middle 2 s kept, which leaves out the filters'
# settling at the start.
L=3
finish_loop() { S "$1" -r $RATE -c 1 -b 16 "$OUT/$2" trim 0.5 2 gain -n "$3"; }
# 0: web cleaner: swishing strokes of a duster.
gen "$TMP/x.wav" synth $L pinknoise sinc 1500-6000 tremolo 3 90
finish_loop "$TMP/x.wav" tool_0_duster.wav -8
# 1: shower: running water.
gen "$TMP/x1.wav" synth $L whitenoise sinc 400-7000
gen "$TMP/x2.wav" synth $L pinknoise lowpass 1200 tremolo 7 30
S -m -v 0.6 "$TMP/x1.wav" "$TMP/x2.wav" "$TMP/x.wav"
finish_loop "$TMP/x.wav" tool_1_shower.wav -8
# 2: towel and cotton: soft rubbing.
gen "$TMP/x.wav" synth $L brownnoise synth $L pinknoise mix lowpass 1400 tremolo 4 75
finish_loop "$TMP/x.wav" tool_2_rub.wav -9
# 3: hair dryer: fan whir and motor hum.
gen "$TMP/x1.wav" synth $L pinknoise lowpass 2500
gen "$TMP/x2.wav" synth $L sine 150 synth $L sine mix 300 synth $L sine mix 450
S -m "$TMP/x1.wav" -v 0.35 "$TMP/x2.wav" "$TMP/x.wav"
finish_loop "$TMP/x.wav" tool_3_dryer.wav -8
# 4: comb and cream brush: scratchy strokes.
gen "$TMP/x.wav" synth $L pinknoise highpass 2000 tremolo 6 100
finish_loop "$TMP/x.wav" tool_4_comb.wav -10
# 5: sprays (shaving cream, mask remover): a steady hiss.
gen "$TMP/x.wav" synth $L whitenoise highpass 3500 tremolo 2 15
finish_loop "$TMP/x.wav" tool_5_spray.wav -10
# 6: trimmer: an electric buzz.
gen "$TMP/x1.wav" synth $L sawtooth 110 synth $L square mix 220 lowpass 2500 tremolo 25 20
gen "$TMP/x2.wav" synth $L whitenoise bandpass 3000 800
S -m "$TMP/x1.wav" -v 0.25 "$TMP/x2.wav" "$TMP/x.wav"
finish_loop "$TMP/x.wav" tool_6_trimmer.wav -9
# 7: scissors: snip, snip, snip, snip.
gen "$TMP/x1.wav" synth 0.06 whitenoise sinc 2000-8000 fade q 0.001 0.06 0.05
gen "$TMP/x2.wav" synth 0.05 sine 3200-2200 fade q 0.001 0.05 0.04
S -m "$TMP/x1.wav" -v 0.6 "$TMP/x2.wav" "$TMP/x3.wav"
S "$TMP/x3.wav" "$TMP/x4.wav" pad 0 0.44
S "$TMP/x4.wav" "$TMP/x.wav" repeat 3
finish "$TMP/x.wav" tool_7_scissors.wav -6
# 8: razor: a gentle scrape with a low buzz.
gen "$TMP/x1.wav" synth $L whitenoise bandpass 1800 1200 tremolo 10 60
gen "$TMP/x2.wav" synth $L sine 60
S -m "$TMP/x1.wav" -v 0.3 "$TMP/x2.wav" "$TMP/x.wav"
finish_loop "$TMP/x.wav" tool_8_razor.wav -9
# 9: steamer: a soft, breathing hiss.
gen "$TMP/x.wav" synth $L whitenoise sinc 500-2500 tremolo 0.5 40
finish_loop "$TMP/x.wav" tool_9_steamer.wav -10

# ---------------------------------------------------------------- music
# A bouncy 8-bar tune in C major at 120 beats a minute (16 s), made to loop:
# melody (bells), bass (triangle), off-beat chords (soft plucks).
E=0.25 # an eighth note
note() { # note FILE TYPE NOTE EIGHTHS LEVEL
  local d
  d=$(calc "$4 * $E")
  if [ "$3" = "r" ]; then
    gen "$1" trim 0 "$d"
  else
    gen "$1" synth "$d" "$2" "$3" fade q 0.005 "$d" "$(calc "$d * 0.8")" vol "$5"
  fi
}
track() { # track OUT TYPE LEVEL "NOTE:EIGHTHS ..."
  local out=$1 type=$2 level=$3 i=0 parts=()
  for t in $4; do
    note "$TMP/t_$i.wav" "$type" "${t%%:*}" "${t##*:}" "$level"
    parts+=("$TMP/t_$i.wav")
    i=$((i + 1))
  done
  S "${parts[@]}" "$out"
}
# Chords per bar: C G Am F | C G F-G C.
MELODY="E5:1 G5:1 C6:1 G5:1 A5:1 G5:1 E5:2 \
D5:1 G5:1 B5:1 G5:1 A5:1 G5:1 D5:2 \
C5:1 E5:1 A5:1 E5:1 G5:1 E5:1 C5:2 \
F5:1 A5:1 C6:1 A5:1 G5:2 r:2 \
E5:1 G5:1 C6:1 D6:1 E6:1 D6:1 C6:2 \
B5:1 G5:1 D5:1 G5:1 B5:2 A5:1 B5:1 \
A5:1 F5:1 C6:1 A5:1 B5:1 G5:1 D6:2 \
C6:2 G5:1 E5:1 C5:2 r:2"
BASS="C3:2 G3:2 C3:2 G3:2 G2:2 D3:2 G2:2 D3:2 A2:2 E3:2 A2:2 E3:2 F2:2 C3:2 F2:2 C3:2 \
C3:2 G3:2 C3:2 G3:2 G2:2 D3:2 G2:2 D3:2 F2:2 C3:2 G2:2 D3:2 C3:2 G2:2 C3:4"
CHORD_BARS="C4,E4,G4 B3,D4,G4 C4,E4,A4 C4,F4,A4 C4,E4,G4 B3,D4,G4 C4,F4,A4/B3,D4,G4 C4,E4,G4"
track "$TMP/melody.wav" pluck 0.9 "$MELODY"
track "$TMP/bass.wav" triangle 0.7 "$BASS"
# Off-beat chord stabs: rest, stab, rest, stab ... (four per bar).
i=0
cparts=()
for bar in $CHORD_BARS; do
  first=${bar%%/*}
  second=${bar##*/}
  for half in "$first" "$second"; do
    IFS=, read -r n1 n2 n3 <<<"$half"
    for _ in 1 2; do
      gen "$TMP/cr_$i.wav" trim 0 $E
      gen "$TMP/c1.wav" synth $E pluck "$n1" fade q 0.003 $E 0.2
      gen "$TMP/c2.wav" synth $E pluck "$n2" fade q 0.003 $E 0.2
      gen "$TMP/c3.wav" synth $E pluck "$n3" fade q 0.003 $E 0.2
      S -m "$TMP/c1.wav" "$TMP/c2.wav" "$TMP/c3.wav" "$TMP/cs_$i.wav"
      cparts+=("$TMP/cr_$i.wav" "$TMP/cs_$i.wav")
      i=$((i + 1))
    done
  done
done
S "${cparts[@]}" "$TMP/chords.wav"
# A soft shaker on every eighth gives the tune its bounce.
gen "$TMP/sh1.wav" synth 0.05 whitenoise highpass 6000 fade q 0.002 0.05 0.04
S "$TMP/sh1.wav" "$TMP/sh2.wav" pad 0 0.2
S "$TMP/sh2.wav" "$TMP/shaker.wav" repeat 63
S -m -v 1.0 "$TMP/melody.wav" -v 0.8 "$TMP/bass.wav" -v 0.35 "$TMP/chords.wav" -v 0.12 "$TMP/shaker.wav" "$TMP/mix.wav"
S "$TMP/mix.wav" "$TMP/music.wav" trim 0 16
finish "$TMP/music.wav" music_loop.wav -4

echo "make_sounds: wrote $(find "$OUT" -maxdepth 1 -name '*.wav' | wc -l) sound files into $OUT"
