#!/usr/bin/env python3
"""Runs the real game against a remote-configuration server on 127.0.0.1.

  online.py FURROW DATA ANSWER SCRIPT [OFFLINE_SCRIPT]
      A fresh data folder; the server serves ANSWER while SCRIPT plays; then, with the server
      gone, OFFLINE_SCRIPT plays on the same folder (the stored answer must be used).
      With --twice first, all of it runs twice and the output must be the same both times
      (the server's port aside).
  online.py --quit FURROW DATA
      The server trickles its answer a byte a second; the game is asked to quit (SIGTERM)
      while the fetch is in flight and must exit within the bound.
"""
import http.server
import json
import os
import shutil
import signal
import socketserver
import subprocess
import sys
import threading
import time

QUIT_BOUND = 3.0  # seconds; a hang check, the measured time is printed


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve(answer, trickle=False):
    requests = []
    stop = threading.Event()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            requests.append(self.path)
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(answer)))
            self.end_headers()
            if not trickle:
                self.wfile.write(answer)
                return
            for byte in answer:
                if stop.wait(1.0):
                    return
                try:
                    self.wfile.write(bytes([byte]))
                    self.wfile.flush()
                except OSError:
                    return

        def log_message(self, *args):
            pass

    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()

    def close():
        stop.set()
        server.shutdown()
        server.server_close()

    return server.server_address[1], requests, close


def fresh(data, port, **remote):
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    remote["url"] = f"http://127.0.0.1:{port}/furrow/remote-config.json"
    with open(os.path.join(data, "settings.json"), "w") as f:
        json.dump({"services": {"remote_config": remote}}, f)


def play(furrow, data, script, port):
    run = subprocess.run([furrow, "--headless", "--data-dir", data, "--script", script],
                         capture_output=True, text=True, timeout=600)
    out = (run.stdout + run.stderr).replace(f"127.0.0.1:{port}/", "127.0.0.1:PORT/")
    sys.stdout.write(out)
    if run.returncode != 0:
        sys.exit(f"{script}: exit code {run.returncode}")
    return out


def online(furrow, data, answer_file, script, offline_script=None):
    with open(answer_file, "rb") as f:
        answer = f.read()
    port, requests, close = serve(answer)
    fresh(data, port)
    out = play(furrow, data, script, port)
    close()
    if len(requests) != 1:
        sys.exit(f"expected one fetch, the server saw {requests}")
    stored = os.path.join(data, "remote_config.json")
    if not os.path.exists(stored):
        sys.exit("the answer was not stored")
    if offline_script:
        out += play(furrow, data, offline_script, port)
    return out


def quit_during_trickle(furrow, data):
    port, requests, close = serve(b'{"settings": {"IsAdShow": true}}', trickle=True)
    fresh(data, port, deadline=60, read_timeout=30)
    game = subprocess.Popen([furrow, "--headless", "--data-dir", data],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        for _ in range(6000):
            if requests or game.poll() is not None:
                break
            time.sleep(0.01)
        if not requests:
            sys.exit("the game never fetched")
        time.sleep(0.5)  # well into the trickle
        asked = time.monotonic()
        game.send_signal(signal.SIGTERM)
        code = game.wait(timeout=60)
        took = time.monotonic() - asked
    finally:
        if game.poll() is None:
            game.kill()
        close()
    print(f"the game exited {took:.3f} s after being asked to quit (exit code {code})")
    if code != 0 or took > QUIT_BOUND:
        sys.exit(game.stderr.read())
    if os.path.exists(os.path.join(data, "remote_config.json")):
        sys.exit("a cut answer was stored")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--quit":
        quit_during_trickle(sys.argv[2], sys.argv[3])
    elif len(sys.argv) in (6, 7) and sys.argv[1] == "--twice":
        first, second = online(*sys.argv[2:]), online(*sys.argv[2:])
        if first != second:
            sys.exit("the two runs differ")
        print("the two runs gave the same output")
    elif len(sys.argv) in (5, 6):
        online(*sys.argv[1:])
    else:
        sys.exit(__doc__)
