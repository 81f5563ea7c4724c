#!/usr/bin/env python3
"""Stress of tavo2-cli --in-place: runs at once on the same files, kills, foreign writers.

Each round makes FILES files (every other one with a second hard link), then starts RUNS
multi-replace runs at once on all of them, each changing a token of its own (K<k>o to K<k>N),
while a killer sends SIGKILL or SIGTERM to some of them at random moments and a foreign writer
appends lines to random files (half of the appends take the file's lock first, as a program
that locks files does; the others do not). After the round one more run over every file puts
right what killed runs left (a journal's old text goes back), and then every file is checked:

  mixed      a file that is not one whole result: each token exactly once, old or new, and
             after them only whole appended lines
  lost       a change of a run that reported success for that file, missing from it
  foreign    an appended line missing from the file (counted apart for appenders that lock,
             and for the hard-linked files). A program that opened the file before a run put
             its new file in the old one's place, and writes after that, writes into the old
             file, which no longer has the name: no replacing rename can keep that (a locking
             appender waits for the run's lock on the old file and then does exactly that).
             The hard-linked files are written into, and keep such appends.
  leftovers  anything in the folder but the files and their links

lost, mixed and leftovers must be 0 (the exit code is 1 otherwise).

Not part of `make test`; run it by hand:
  python3 bench/in_place_stress.py [--cli build/native/tavo2-cli] [--rounds 40] [--folder /dev/shm]
"""
import argparse
import fcntl
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def make_files(folder, files, runs, size):
    names = []
    body = "".join(f"K{k}o\n" for k in range(runs))
    filler = "x" * 79 + "\n"
    for i in range(files):
        name = f"f{i}.txt"
        with open(os.path.join(folder, name), "w") as f:
            f.write(body + filler * (size // 80))
        if i % 2:
            os.link(os.path.join(folder, name), os.path.join(folder, f"twin{i}.txt"))
        names.append(name)
    return names


def check_file(text, runs, appended):
    """(whole, tokens: dict k -> new?, missing appended lines)"""
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    tokens = {}
    at = 0
    for k in range(runs):
        if at >= len(lines) or lines[at] not in (f"K{k}o", f"K{k}N"):
            return False, tokens, set()
        tokens[k] = lines[at].endswith("N")
        at += 1
    rest = lines[at:]
    seen = set()
    for line in rest:
        if line == "x" * 79:
            continue
        if not re.fullmatch(r"F\d+\.\d+", line):
            return False, tokens, set()
        seen.add(line)
    return True, tokens, set(appended) - seen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default=os.path.join(ROOT, "build/native/tavo2-cli"))
    parser.add_argument("--rounds", type=int, default=40)
    parser.add_argument("--files", type=int, default=10)
    parser.add_argument("--runs", type=int, default=4)
    parser.add_argument("--size", type=int, default=2 << 20, help="bytes of each file")
    parser.add_argument("--folder", default=tempfile.gettempdir())
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    random.seed(args.seed)

    totals = dict(rounds=0, files=0, runs=0, succeeded=0, killed=0, lost=0, mixed=0, leftovers=0,
                  appends=0, foreign_lost=0, locked_appends=0, locked_lost=0, lost_linked=0)
    for round_ in range(args.rounds):
        folder = tempfile.mkdtemp(prefix="tavo2-stress-", dir=args.folder)
        try:
            names = make_files(folder, args.files, args.runs, args.size)
            for k in range(args.runs):
                with open(os.path.join(folder, f"t{k}.tbl"), "w") as f:
                    f.write(f"K{k}o=K{k}N\r\n")
            procs = []
            for k in range(args.runs):
                procs.append(subprocess.Popen(
                    [args.cli, "multireplace", "--table", f"t{k}.tbl", "--in-place", "--jobs", "3"] + names,
                    cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE))
            killed = set()
            appended = {name: [] for name in names}
            locked = set()
            stop = threading.Event()

            def killer():
                while not stop.is_set():
                    time.sleep(random.uniform(0.005, 0.08))
                    k = random.randrange(len(procs))
                    if k in killed or procs[k].poll() is not None or random.random() < 0.6:
                        continue
                    procs[k].send_signal(random.choice([signal.SIGKILL, signal.SIGTERM]))
                    killed.add(k)

            def appender():
                j = 0
                while not stop.is_set():
                    time.sleep(random.uniform(0.002, 0.03))
                    name = random.choice(names)
                    line = f"F{round_}.{j}"
                    j += 1
                    with open(os.path.join(folder, name), "a") as f:
                        take_lock = random.random() < 0.5
                        if take_lock:
                            fcntl.flock(f, fcntl.LOCK_EX)
                            locked.add(line)
                        f.write(line + "\n")
                    appended[name].append(line)

            threads = [threading.Thread(target=killer), threading.Thread(target=appender)]
            for t in threads:
                t.start()
            outcomes = []
            for p in procs:
                _, err = p.communicate()
                outcomes.append((p.returncode, err.decode(errors="replace")))
            stop.set()
            for t in threads:
                t.join()
            # What killed runs left is put right by the next run on the file.
            with open(os.path.join(folder, "none.tbl"), "w") as f:
                f.write("QQQQ=QQQQ\r\n")
            subprocess.run([args.cli, "multireplace", "--table", "none.tbl", "--in-place"] + names, cwd=folder,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

            totals["rounds"] += 1
            totals["runs"] += len(procs)
            totals["killed"] += sum(1 for code, _ in outcomes if code < 0)
            for name in names:
                totals["files"] += 1
                with open(os.path.join(folder, name), errors="replace") as f:
                    text = f.read()
                whole, tokens, missing = check_file(text, args.runs, appended[name])
                totals["appends"] += len(appended[name])
                totals["locked_appends"] += sum(1 for line in appended[name] if line in locked)
                if not whole:
                    totals["mixed"] += 1
                    continue
                totals["foreign_lost"] += sum(1 for line in missing if line not in locked)
                totals["locked_lost"] += sum(1 for line in missing if line in locked)
                if int(name[1:-4]) % 2:
                    totals["lost_linked"] += len(missing)
                for k, (code, err) in enumerate(outcomes):
                    if code < 0:
                        continue
                    # A run that failed on a file says so in a line naming it.
                    failed_here = re.search(rf"(cannot (read|rewrite)|not rewritten).*\b{re.escape(name)}\b", err) or \
                        re.search(rf"\b{re.escape(name)}: not rewritten", err)
                    if failed_here:
                        continue
                    totals["succeeded"] += 1
                    if not tokens.get(k):
                        totals["lost"] += 1
                        print(f"round {round_}: {name} lost the change of run {k} (exit {code}): {err.strip()}",
                              file=sys.stderr)
            expected = set(names) | {f"twin{i}.txt" for i in range(1, args.files, 2)} | \
                {f"t{k}.tbl" for k in range(args.runs)} | {"none.tbl"}
            left = set(os.listdir(folder)) - expected
            totals["leftovers"] += len(left)
            if left:
                print(f"round {round_}: left over: {sorted(left)}", file=sys.stderr)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    print(" ".join(f"{key}={value}" for key, value in totals.items()))
    bad = totals["lost"] + totals["mixed"] + totals["leftovers"]
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
