#!/usr/bin/env python3
"""A save the disk refuses shows as a notice in the window, and the run ends with exit 1.

usage: save_notice.py XVFB_RUN FURROW CHECK DATA_DIR
Another program holds prefs.db locked while the player accepts the privacy notice.
"""
import os
import shutil
import sqlite3
import subprocess
import sys

xvfb_run, furrow, check, data = sys.argv[1:5]
shutil.rmtree(data, ignore_errors=True)
os.makedirs(data)
# A first start lays out prefs.db.
subprocess.run([furrow, "--headless", "--data-dir", data, "--frames", "2"], check=True,
               stdout=subprocess.DEVNULL)
script = os.path.join(data, "accept.script")
with open(script, "w") as f:
    f.write("click AcceptBtn\nwait 1\n")
lock = sqlite3.connect(os.path.join(data, "prefs.db"), isolation_level=None)
lock.execute("BEGIN EXCLUSIVE")
png = os.path.join(data, "notice.png")
run = subprocess.run([xvfb_run, "-a", "-s", "-screen 0 1920x1080x24", furrow, "--data-dir", data,
                      "--screenshot", png, "--at", "1.5", "--script", script],
                     capture_output=True, text=True, timeout=240)
lock.close()
if run.returncode != 1 or "could not be written" not in run.stderr:
    sys.exit(f"expected exit 1 naming the lost saves, got {run.returncode}\n{run.stderr}")
sys.exit(subprocess.run([check, png, "--save-notice"]).returncode)
