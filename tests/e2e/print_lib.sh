# shellcheck shell=bash disable=SC2034
# A print system of the tests' own for the printing tests, sourced before lib.sh:
#   . "$(dirname "$0")/print_lib.sh"; print_system_start; . "$(dirname "$0")/lib.sh"; print_trap
# It starts a CUPS scheduler with its configuration, spool and logs under build/print-cups and a
# socket of its own (reached through CUPS_SERVER, so the machine's printers are not touched),
# adds the PDF queue "PDF" as its default printer and a Wine prefix that lists it. The PDF
# printer writes into the job owner's ~/PDF; each file the tests wait for is moved from there
# into build/e2e-artifacts/print/.

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  echo "print_lib.sh: helpers of the printing tests; nothing to run on its own"
  exit 0
fi

PRINT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PRINT_DIR=$PRINT_ROOT/build/print-cups
PRINT_OUT=$PRINT_ROOT/build/e2e-artifacts/print
PRINT_CUPSD_PID=
# The PDF printer's output folder: the home of the user who owns the jobs.
PRINT_PDF_HOME=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF
# A mark in every document name of this run, so that only this run's files are taken.
PRINT_MARK=tvp$$

print_now_s() { date +%s; }

# Starts the scheduler and adds the queue; the scheduler of an earlier run is stopped first.
print_system_start() {
  command -v cupsd >/dev/null && command -v lpadmin >/dev/null && command -v pdftotext >/dev/null ||
    { echo "FAIL [print]: cups, printer-driver-cups-pdf and poppler-utils are needed (scripts/setup.sh)" >&2; exit 1; }
  [ -x /usr/lib/cups/backend/cups-pdf ] || { echo "FAIL [print]: no cups-pdf backend" >&2; exit 1; }
  # The PDF backend runs only under a scheduler started by root.
  [ "$(id -u)" = 0 ] || { echo "FAIL [print]: the print tests start a CUPS scheduler and need root" >&2; exit 1; }
  # A scheduler left by an earlier run must be gone before this one takes its socket.
  if [ -f "$PRINT_DIR/cupsd.pid" ]; then
    local old
    old=$(cat "$PRINT_DIR/cupsd.pid")
    kill "$old" 2>/dev/null
    local gone=$(($(print_now_s) + 20))
    while kill -0 "$old" 2>/dev/null && [ "$(print_now_s)" -lt "$gone" ]; do sleep 0.1; done
    kill -9 "$old" 2>/dev/null
  fi
  rm -f "$PRINT_DIR/cups.sock"
  rm -rf "$PRINT_DIR/spool" "$PRINT_DIR/state" "$PRINT_DIR/cache" "$PRINT_DIR/conf"
  mkdir -p "$PRINT_DIR"/{conf,spool/tmp,state,cache,log} "$PRINT_OUT"
  # A socket path must stay short; a long build folder gets one in the temporary folder.
  local socket=$PRINT_DIR/cups.sock
  [ ${#socket} -lt 100 ] || socket=$(mktemp -u "${TMPDIR:-/tmp}/tavo2-cups.XXXXXX.sock")
  cat >"$PRINT_DIR/conf/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$PRINT_DIR/conf/cups-files.conf" <<CONF
ServerRoot $PRINT_DIR/conf
RequestRoot $PRINT_DIR/spool
TempDir $PRINT_DIR/spool/tmp
CacheDir $PRINT_DIR/cache
StateDir $PRINT_DIR/state
AccessLog $PRINT_DIR/log/access_log
ErrorLog $PRINT_DIR/log/error_log
PageLog $PRINT_DIR/log/page_log
User lp
Group lp
SystemGroup root
Sandboxing Relaxed
CONF
  # The scheduler's own user reads and writes its folders.
  chmod -R a+rwX "$PRINT_DIR"
  export CUPS_SERVER=$socket
  cupsd -f -c "$PRINT_DIR/conf/cupsd.conf" -s "$PRINT_DIR/conf/cups-files.conf" >"$PRINT_DIR/log/cupsd.out" 2>&1 &
  PRINT_CUPSD_PID=$!
  echo "$PRINT_CUPSD_PID" >"$PRINT_DIR/cupsd.pid"
  local deadline=$(($(print_now_s) + 30))
  # The scheduler's answer is read in English: the tests run under a Russian locale.
  until LC_ALL=C lpstat -r 2>/dev/null | grep -q 'is running'; do
    if [ "$(print_now_s)" -ge "$deadline" ] || ! kill -0 "$PRINT_CUPSD_PID" 2>/dev/null; then
      echo "FAIL [print]: the scheduler did not start:" >&2
      cat "$PRINT_DIR/log/cupsd.out" "$PRINT_DIR/log/error_log" 2>/dev/null | tail -5 >&2
      print_system_stop
      exit 1
    fi
    sleep 0.2
  done
  lpadmin -p PDF -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -E 2>/dev/null &&
    lpadmin -d PDF 2>/dev/null || { echo "FAIL [print]: the PDF queue could not be added" >&2; print_system_stop; exit 1; }
  # The tests' Wine prefix, made while the scheduler runs so that it lists the printer.
  export TAVO_E2E_WINEPREFIX=${TAVO_PRINT_WINEPREFIX:-$PRINT_ROOT/build/wineprefix-print}
}

print_system_stop() {
  [ -n "$PRINT_CUPSD_PID" ] || return 0
  kill "$PRINT_CUPSD_PID" 2>/dev/null
  local deadline=$(($(print_now_s) + 20))
  while kill -0 "$PRINT_CUPSD_PID" 2>/dev/null && [ "$(print_now_s)" -lt "$deadline" ]; do sleep 0.1; done
  kill -9 "$PRINT_CUPSD_PID" 2>/dev/null
  wait "$PRINT_CUPSD_PID" 2>/dev/null
  rm -f "$PRINT_DIR/cupsd.pid"
  PRINT_CUPSD_PID=
  # Files of this run that no step waited for (a failed test) are not left behind.
  rm -f "$PRINT_PDF_HOME"/*"$PRINT_MARK"*-job_*.pdf
}

# After lib.sh: the scheduler is stopped with everything else the test started.
# shellcheck disable=SC2154
print_trap() { trap 'print_code=$?; print_system_stop; (exit $print_code); e2e_cleanup' EXIT; }

# Waits until the PDF printer has written the next file whose name holds the mark and the
# document's name (a job number the run has not taken yet), moves it to PRINT_OUT/NAME.pdf and
# prints that path. Fails after the seconds (30 by default).
PRINT_TAKEN=" "
print_wait_pdf() {  # document name, name of the copy, [seconds]
  local doc=$1 name=$2 seconds=${3:-40} found=''
  print_find() {
    local f
    for f in "$PRINT_PDF_HOME"/*"$doc"*-job_*.pdf; do
      [ -f "$f" ] || continue
      case "$PRINT_TAKEN" in *" $f "*) continue ;; esac
      # Written completely: the reader takes it.
      pdfinfo "$f" >/dev/null 2>&1 || continue
      found=$f
      return 0
    done
    return 1
  }
  e2e_until "$seconds" print_find || fail "no PDF of «$doc» after $seconds s (jobs: $(lpstat -W all -o 2>/dev/null | wc -l))"
  PRINT_TAKEN="$PRINT_TAKEN$found "
  mv "$found" "$PRINT_OUT/$name.pdf" || fail "cannot move $found"
  PRINT_TAKEN="$PRINT_TAKEN$PRINT_OUT/$name.pdf "
  printf '%s\n' "$PRINT_OUT/$name.pdf"
}

pdf_pages() { pdfinfo "$1" 2>/dev/null | awk '$1 == "Pages:" { print $2 }'; }

# The text of one page, lines without the leading blanks of the layout, the page number's line
# left out, no empty lines.
pdf_page_lines() {  # file, page
  pdftotext -f "$2" -l "$2" -layout "$1" - 2>/dev/null | tr -d '\f' | sed -e 's/^ *//' -e 's/ *$//' |
    grep -v '^-[0-9]*-$' | grep -v '^$'
}

# The page number printed on each page ("-N-" words of each page), one a line; "none" for a
# page without.
pdf_numbers() {  # file
  local pages p n
  pages=$(pdf_pages "$1")
  for ((p = 1; p <= pages; p++)); do
    n=$(pdftotext -f $p -l $p -layout "$1" - 2>/dev/null | grep -o -- '-[0-9]*-' | head -1)
    echo "${n:-none}"
  done
}
