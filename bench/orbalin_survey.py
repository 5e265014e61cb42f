#!/usr/bin/env python3
"""Generates large surveys and times orbalin-batch on them.

For each size (number of sphere groups) it writes an observation file and a
coordinate file that holds every station and orientation target, so every
centre gets coordinates, then runs orbalin-batch and prints wall time and
peak memory (maximum resident set of the child process).
"""

import argparse
import math
import os
import random
import resource
import shutil
import subprocess
import sys
import tempfile
import time

RHO = 200 / math.pi
GRUPPEN_JE_STANDPUNKT = 40


def richtung(dy, dx):
    t = math.atan2(dy, dx)
    return t + 2 * math.pi if t < 0 else t


def erzeuge(ordner, gruppen, seed=7):
    """Writes Messung.DAT and Messung.KOR; returns (lines, bytes)."""
    rnd = random.Random(seed)
    dat = []
    kor = ["*Punktnummer         Rechts         Hoch          Höhe   Code Bemerkung"]
    stationen = (gruppen + GRUPPEN_JE_STANDPUNKT - 1) // GRUPPEN_JE_STANDPUNKT
    kugel = 0
    for st in range(stationen):
        ys = 4500000.0 + 100.0 * st
        xs = 5600000.0 + 37.0 * (st % 50)
        zs = 300.0 + rnd.uniform(0, 10)
        ih = round(rnd.uniform(1.4, 1.7), 3)
        o = rnd.uniform(0, 400)
        name = f"ST{st + 1}"
        ziel = f"FP{st + 1}"
        yt, xt, zt = ys + rnd.uniform(-80, 80), xs + rnd.uniform(40, 80), zs + rnd.uniform(-2, 2)
        kor.append(f"{name:>16}  {ys:12.3f}  {xs:12.3f}  {zs:10.3f} SP Bolzen")
        kor.append(f"{ziel:>16}  {yt:12.3f}  {xt:12.3f}  {zt:10.3f} FP Pfeiler")

        def polar(y, x, z):
            dy, dx, dz = y - ys, x - xs, z - (zs + ih)
            h = math.hypot(dx, dy)
            hz = (richtung(dy, dx) * RHO - o) % 400
            return hz, math.sqrt(h * h + dz * dz), math.atan2(h, dz) * RHO

        hz, s, z = polar(yt, xt, zt)
        dat.append(f"-{name} {ih:.3f}")
        dat.append(f"{ziel} {hz:.4f} {s:.4f} {z:.4f} 0.000 FP")
        for _ in range(min(GRUPPEN_JE_STANDPUNKT, gruppen - kugel)):
            kugel += 1
            k = f"K{kugel}"
            r = 0.08
            ym = ys + rnd.uniform(-60, 60)
            xm = xs + rnd.uniform(10, 70)
            zm = zs + rnd.uniform(-3, 3)
            dat.append(f"* Anker {kugel}")
            azimut0 = rnd.uniform(0, 2 * math.pi)
            for i in range(5):
                e = math.radians(rnd.uniform(25, 65))
                a = azimut0 + i * 2 * math.pi / 5
                hz, s, z = polar(ym + r * math.cos(e) * math.sin(a),
                                 xm + r * math.cos(e) * math.cos(a), zm + r * math.sin(e))
                dat.append(f"{k} {hz:.4f} {s:.4f} {z:.4f} {r:.3f} KUG Anker")
    inhalt = "".join(z + "\r\n" for z in dat).encode("cp1252")
    with open(os.path.join(ordner, "Messung.DAT"), "wb") as f:
        f.write(inhalt)
    with open(os.path.join(ordner, "Messung.KOR"), "wb") as f:
        f.write("".join(z + "\r\n" for z in kor).encode("cp1252"))
    return len(dat), len(inhalt)


def miss(programm, ordner):
    """Runs one orbalin-batch; returns (seconds, CPU seconds, peak RSS in MB, exit code, stdout)."""
    args = [programm, "--overwrite", os.path.join(ordner, "Messung.DAT"),
            os.path.join(ordner, "Ergebnis.DAT"), os.path.join(ordner, "Messung.KOR")]
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        fd = os.open(os.devnull, os.O_WRONLY)
        os.dup2(fd, 2)
        aus = os.open(os.path.join(ordner, "stdout.txt"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
        os.dup2(aus, 1)
        os.execv(programm, args)
    _, status, nutzung = os.wait4(pid, 0)
    dauer = time.perf_counter() - start
    with open(os.path.join(ordner, "stdout.txt")) as f:
        ausgabe = f.read().strip()
    cpu = nutzung.ru_utime + nutzung.ru_stime
    return dauer, cpu, nutzung.ru_maxrss / 1024.0, os.waitstatus_to_exitcode(status), ausgabe


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("programm", help="path of orbalin-batch")
    p.add_argument("groessen", nargs="*", type=int, default=[10000, 100000, 200000],
                   help="numbers of sphere groups")
    p.add_argument("--wiederholungen", type=int, default=3, help="runs per size, best is shown")
    a = p.parse_args()
    programm = os.path.abspath(a.programm)

    # CPU seconds are the steadier figure on a machine that is busy otherwise.
    print(f"{'Gruppen':>8} {'Zeilen':>8} {'MB':>6} {'Sekunden':>9} {'CPU s':>7} {'Spitze MB':>10}"
          f" {'CPU s je 100k':>14}  Status")
    for n in a.groessen:
        ordner = tempfile.mkdtemp(prefix="orbalin-bench-")
        try:
            zeilen, groesse = erzeuge(ordner, n)
            ergebnisse = []
            for _ in range(a.wiederholungen):
                # The coordinate file grows with every run; start each from the same one.
                shutil.copy(os.path.join(ordner, "Messung.KOR"), os.path.join(ordner, "Start.KOR"))
                ergebnisse.append(miss(programm, ordner))
                shutil.copy(os.path.join(ordner, "Start.KOR"), os.path.join(ordner, "Messung.KOR"))
            dauer, cpu, spitze, code, ausgabe = min(ergebnisse)
            print(f"{n:>8} {zeilen:>8} {groesse / 1e6:>6.1f} {dauer:>9.3f} {cpu:>7.3f}"
                  f" {spitze:>10.1f} {cpu * 100000 / n:>14.3f}  exit {code}: {ausgabe}")
            sys.stdout.flush()
        finally:
            shutil.rmtree(ordner)


if __name__ == "__main__":
    main()
