# Sourced by play.sh and setup.sh.
# mapped_drive_folder LETTER: the folder the player pointed that drive at
# (COMPAT_DRIVE_<letter>, else the last line for it in drives.ini), or
# nothing.
mapped_drive_folder() {
  local drive=${1^^} var current ini
  var=COMPAT_DRIVE_$drive
  current=${!var:-}
  ini=${XDG_CONFIG_HOME:-$HOME/.config}/kalvenor/drives.ini
  if [ -z "$current" ] && [ -f "$ini" ]; then
    current=$(sed -n "s/^[${drive}${drive,,}]:[^=]*=[[:space:]]*//p" "$ini" | tail -1 | sed 's/[[:space:]]*$//')
  fi
  printf '%s' "$current"
}
