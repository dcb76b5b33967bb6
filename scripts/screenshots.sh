#!/bin/sh
# Takes PNG screenshots of the window mode under Xvfb, at the window's default size: the main
# window on each tab, the log, the settings dialog and the About box.
#
#   scripts/screenshots.sh [build folder] [output folder] [source folder]
#
# The window shows a project whose units lie outside its own folder, as in a team's shared code:
# a project file written into a folder beside the source folder lists every unit of it as
# ..\NAME\unit.cpp. The source folder defaults to the real application in
# ../shared/real-sources/EightyOne/Source, and to the bundled example where that is missing.
# Nothing is written into the source folder.
#
# Needs a build with the window mode (quillmark and dict/ in the build folder); the packages
# xvfb, xauth, xdotool, xclip and imagemagick are installed when missing.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=${2:-$here/docs/screenshots}
sources=${3:-$here/../shared/real-sources/EightyOne/Source}
[ -d "$sources" ] || sources=$here/examples/Sample
sources=$(cd "$sources" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)

for tool in xvfb-run xdotool xclip import; do
  command -v "$tool" >/dev/null ||
    apt-get install -y --no-install-recommends xvfb xauth xdotool xclip imagemagick >/dev/null
done
[ -x "$build/quillmark" ] || { echo "screenshots.sh: no $build/quillmark" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/quillmark" "$build/quillmark-window.so" "$work/"
cp -r "$build/dict" "$work/"

# The project folder and, beside it, a link to the source folder under its own name.
name=$(basename "$sources")
mkdir "$work/project"
ln -s "$sources" "$work/$name"
{
  echo '<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">'
  echo '  <ItemGroup>'
  for unit in "$sources"/*.cpp; do
    unit=$(basename "$unit")
    echo "    <CppCompile Include=\"..\\$name\\$unit\"/>"
    [ -f "$sources/${unit%.cpp}.dfm" ] &&
      echo "    <FormResources Include=\"..\\$name\\${unit%.cpp}.dfm\"/>"
  done
  echo '  </ItemGroup>'
  echo '</Project>'
} >"$work/project/App.cbproj"

cat >"$work/shoot.sh" <<'SH'
set -eu
unset QT_QPA_PLATFORM
cd "$1"
out=$2
./quillmark "$1/project/App.cbproj" >program.log 2>&1 &
pid=$!
main=$(timeout 30 xdotool search --sync --onlyvisible --name 'Quillmark$' | head -n 1)
key() { xdotool key --clearmodifiers "$@"; sleep 0.5; }
window() { timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
# import without a window id would wait for a mouse click.
shot() {
  [ -n "$1" ] || { echo "screenshots.sh: window for $2 not found" >&2; kill "$pid"; exit 1; }
  import -window "$1" "$out/$2"
}

# Wait until both checks have run, as the log window tells.
xdotool windowfocus --sync "$main"
key alt+v l
log=$(window '^Log$')
for i in $(seq 1 60); do
  xdotool windowfocus --sync "$log"
  key ctrl+a ctrl+c
  case "$(xclip -o -selection clipboard 2>/dev/null)" in *"Spelling: checked"*) break ;; esac
done
shot "$log" log.png
key Escape

# Positions inside the main window: the first row of the list and the second tab.
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; sleep 0.5; }
xdotool windowfocus --sync "$main"
click 200 178
shot "$main" main-taborder.png
click 145 60
click 200 178
shot "$main" main-spelling.png

key alt+s c
settings=$(window '^Settings$')
shot "$settings" settings.png
key Escape

# Without a window manager nobody hands the focus back when a dialog closes.
xdotool windowfocus --sync "$main"
key alt+h a
about=$(window '^About$')
shot "$about" about.png
key Escape

xdotool windowfocus --sync "$main"
key alt+f x
wait "$pid"
SH

xvfb-run -a -s "-screen 0 1280x800x24" sh "$work/shoot.sh" "$work" "$out"
echo "Screenshots written to $out:"
ls "$out"
