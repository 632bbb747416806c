#!/usr/bin/python3
"""Scrapes the files of FOLDER through node_exporter's textfile collector, once, over loopback.

    scrape_textfile.py NODE_EXPORTER FOLDER

Starts NODE_EXPORTER on 127.0.0.1 at a free port with only the textfile collector, reading FOLDER;
fetches /metrics once; stops it by its process id. Prints node_exporter's textfile samples
("node_textfile_..." and "kestrovia_..." lines as it serves them), then, for every sample of every
*.prom file of FOLDER (read with prometheus_client's parser), "FILE: exported" or
"FILE: missing NAME{LABELS} VALUE" when node_exporter does not serve that sample with that value.
Exits 0 when it scraped, 1 when a sample is missing, 2 when node_exporter did not answer.
"""
import os
import socket
import subprocess
import sys
import time
import urllib.request

from prometheus_client.parser import text_string_to_metric_families


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def scrape(binary, folder):
    """The text node_exporter serves, and its log; None for the text when it never answered."""
    for _ in range(5):  # another program may take the port between our look and its bind
        port = free_port()
        exporter = subprocess.Popen(
            [binary, f"--web.listen-address=127.0.0.1:{port}", "--collector.disable-defaults",
             "--collector.textfile", f"--collector.textfile.directory={folder}",
             "--web.disable-exporter-metrics"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            deadline = time.monotonic() + 20
            while exporter.poll() is None and time.monotonic() < deadline:
                try:
                    with urllib.request.urlopen(f"http://127.0.0.1:{port}/metrics", timeout=5) as answer:
                        return answer.read().decode("utf-8"), ""
                except OSError:
                    time.sleep(0.1)
        finally:
            if exporter.poll() is None:
                os.kill(exporter.pid, 15)
            log = exporter.communicate(timeout=20)[1]
        if time.monotonic() >= deadline:
            return None, log
    return None, log


def samples(text):
    found = {}
    for family in text_string_to_metric_families(text):
        for sample in family.samples:
            found[(sample.name, tuple(sorted(sample.labels.items())))] = sample.value
    return found


def main(binary, folder):
    served, log = scrape(binary, folder)
    if served is None:
        print(f"node_exporter did not answer:\n{log}")
        return 2
    for line in served.splitlines():
        if line.startswith(("node_textfile_", "kestrovia_")):
            print(line)
    exported = samples(served)
    missing = 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".prom"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            wanted = samples(f.read())
        absent = [(key, value) for key, value in wanted.items() if exported.get(key) != value]
        for (sample, labels), value in absent:
            text = ",".join(f'{k}="{v}"' for k, v in labels)
            print(f"{name}: missing {sample}{{{text}}} {value!r}")
        if not absent:
            print(f"{name}: exported")
        missing += len(absent)
    if log.strip() and missing:
        print(f"node_exporter said:\n{log}")
    return 1 if missing else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__.strip())
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
