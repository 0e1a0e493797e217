#!/usr/bin/env bash
# Kills the real program with SIGKILL at random moments while keys edit its lyrics, then starts
# it again: each start after a kill that left a recovery file must offer it, restore it, and hold
# every edit made more than the recovery delay (3 s) plus a slack before the kill; no recovery
# file may ever be unreadable.
# Usage: recovery_kill_test.sh TUNEMARK CHECKER RUNS [SLACK_MS]
# Prints, for every kill, how old the newest edit it found and the oldest edit it missed were.
set -euo pipefail

tunemark=$1
checker=$2
runs=$3
slack_ms=${4:-1000}
delay_ms=3000

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 0
  fi
done

work=$(mktemp -d /tmp/tunemark-kill-XXXXXX)
xvfb_pid=
app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill -9 "$app_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
display=$(cat "$work/display")
[[ -n $display ]] || { echo "SKIP: Xvfb did not start"; exit 0; }
export DISPLAY=":$display"
export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy LANG=C.UTF-8
unset QT_ACCESSIBILITY WAYLAND_DISPLAY
folder="$XDG_STATE_HOME/Tunemark"

now_ms() { date +%s%3N; }

# The window of the running program whose name matches; empty until it shows.
window_of() {
  xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | head -n1 || true
}

wait_for_window() {
  local name=$1 id=
  for _ in $(seq 1 200); do
    id=$(window_of "$name")
    if [[ -n $id ]]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

edits="$work/edits"      # token, time the key that ended it went out
required="$work/required"  # tokens every later start must hold
: >"$edits"
: >"$required"
failures=0
left_files=0
worst_missing_age=0
oldest_missing_age=-1

for run in $(seq 1 "$runs"); do
  "$tunemark" >"$work/app.log" 2>&1 &
  app_pid=$!
  main=$(wait_for_window '^Tunemark V') || { echo "FAIL run $run: no window"; exit 1; }
  # A kill before the first write (3 s after the first edit) leaves nothing to offer.
  if ((run > 1 && left_files > 0)); then
    # The recovery question: Return restores.
    box=
    for _ in $(seq 1 100); do
      box=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Tunemark$' 2>/dev/null | head -n1 || true)
      [[ -n $box ]] && break
      sleep 0.1
    done
    if [[ -z $box ]]; then
      echo "FAIL run $run: no recovery offered"
      failures=$((failures + 1))
    else
      xdotool windowfocus --sync "$box" key Return
      # Restored lyrics are written at once into the new run's own file.
      restored=
      for _ in $(seq 1 100); do
        if restored=$("$checker" "$folder" 2>/dev/null) && [[ -n $restored ]] &&
           [[ $(ls "$folder"/*.recovery 2>/dev/null | wc -l) -eq 1 ]]; then
          break
        fi
        sleep 0.1
      done
      while read -r token; do
        if ! grep -qF -- "$token" <<<"$restored"; then
          echo "FAIL run $run: edit $token is not in the restored lyrics"
          failures=$((failures + 1))
        fi
      done <"$required"
    fi
  fi
  xdotool windowfocus --sync "$main"
  # Edits through the keys for a random time, then SIGKILL.
  kill_after_ms=$((1000 + RANDOM % 9000))
  started=$(now_ms)
  k=0
  while (($(now_ms) - started < kill_after_ms)); do
    token="r${run}k${k}."
    xdotool key F2 End
    xdotool type --delay 5 "$token"
    xdotool key Return
    echo "$token $(now_ms)" >>"$edits"
    k=$((k + 1))
    sleep "0.$((RANDOM % 9))"
  done
  kill -9 "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  killed=$(now_ms)
  app_pid=
  left_files=$( (find "$folder" -name '*.recovery' 2>/dev/null || true) | wc -l)
  # Whatever the kill left must read back whole.
  if ! listing=$("$checker" "$folder" 2>/dev/null); then
    echo "FAIL run $run: $listing"
    failures=$((failures + 1))
  fi
  newest_kept=-1
  while read -r token at; do
    age=$((killed - at))
    if grep -qF -- "$token" <<<"$listing"; then
      if ((newest_kept < 0 || age < newest_kept)); then newest_kept=$age; fi
    elif ((age > delay_ms + slack_ms)); then
      echo "FAIL run $run: edit $token made ${age} ms before the kill is not in the file"
      failures=$((failures + 1))
    elif ((age > oldest_missing_age)); then
      oldest_missing_age=$age
    fi
    if ((age > delay_ms + slack_ms)); then echo "$token" >>"$required"; fi
  done < <(grep "^r${run}k" "$edits")
  echo "run $run: killed after $((killed - started)) ms, $k edits, $left_files recovery file(s) left; newest edit kept was ${newest_kept} ms old"
done

echo "kills: $runs; failures: $failures; oldest edit missing from a file: ${oldest_missing_age} ms (limit $((delay_ms + slack_ms)) ms)"
((failures == 0))
