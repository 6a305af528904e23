#!/usr/bin/env bash
# Speaks the texts of the sample installation into WAV files with espeak-ng:
#   make-recordings.sh RECORDING_TEXTS VLT32.MDB APP_FOLDER STATE_FOLDER
# Writes APP_FOLDER/vlttest/sound/English/*.wav (voice en) and .../Spanish/*.wav (voice es):
# Inst0..Inst3 and every base name the question database mentions. A language whose texts are
# unchanged since the last run (kept in STATE_FOLDER) is not spoken again. Without espeak-ng it
# does nothing: the program then runs silently.
set -euo pipefail
tool="$1" db="$2" app="$3" state="$4"
espeak="${ESPEAK_NG:-espeak-ng}"
command -v "$espeak" >/dev/null 2>&1 || exit 0
mkdir -p "$state" "$app/vlttest/sound"

speak_language() {
  local table="$1" voice="$2"
  local dir="$app/vlttest/sound/$table" texts="$state/$table.texts"
  "$tool" "$db" "$table" >"$texts.new"
  if [ -d "$dir" ] && [ -f "$texts" ] && cmp -s "$texts" "$texts.new"; then
    rm -f "$texts.new"
    return 0
  fi
  local work="$dir.new"
  rm -rf "$work"
  mkdir -p "$work"
  while IFS=$'\t' read -r name text; do
    # Names come from the database; anything that could leave the folder is skipped.
    case "$name" in "" | .* | */*) continue ;; esac
    printf '%s' "$text" | "$espeak" -v "$voice" -w "$work/$name.wav" --stdin
  done <"$texts.new"
  rm -rf "$dir"
  mv "$work" "$dir"
  mv "$texts.new" "$texts"
}

speak_language English en &
english=$!
speak_language Spanish es &
spanish=$!
status=0
wait "$english" || status=1
wait "$spanish" || status=1
exit "$status"
