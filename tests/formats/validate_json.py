#!/usr/bin/python3
"""Validates JSON documents against the program's published schema (JSON Schema 2020-12) with two
validators: python-jsonschema and ajv (validate_ajv.js, strict mode), which have disagreed before.

    validate_json.py SCHEMA FILE...

A FILE ending in .jsonl holds one document per line. Formats are checked ("date-time": a moment of
RFC 3339 that exists). Prints one line per document ("FILE: ok" when both validators accept it,
or "FILE[:LINE]: invalid at /path: message" for each error, ajv's marked "(ajv)") and exits 1 when
any document is invalid, 2 when the schema itself is not a valid 2020-12 schema for either, a file
is not JSON, or ajv cannot run. ajv comes from scripts/json-clients.sh (build/clients/ajv), or
from the node_modules folder named by KESTROVIA_AJV_MODULES.
"""
import datetime
import json
import os
import pathlib
import re
import subprocess
import sys

from jsonschema import Draft202012Validator, FormatChecker
from jsonschema.exceptions import SchemaError

FORMATS = FormatChecker()
RFC3339 = re.compile(r"^(\d{4}-\d{2}-\d{2})[Tt](\d{2}):(\d{2}):(\d{2})(\.\d+)?([Zz]|[+-]\d{2}:\d{2})$")

if "date-time" not in FORMATS.checkers:
    # jsonschema checks date-time only through rfc3339-validator, which Debian 12 does not package:
    # the same check, from the standard library.
    @FORMATS.checks("date-time", raises=ValueError)
    def is_date_time(instance):
        if not isinstance(instance, str):
            return True
        match = RFC3339.match(instance)
        if not match:
            return False
        day, hours, minutes, seconds, _, offset = match.groups()
        seconds = "59" if seconds == "60" else seconds  # a leap second
        offset = "+00:00" if offset in ("Z", "z") else offset
        datetime.datetime.fromisoformat(f"{day}T{hours}:{minutes}:{seconds}{offset}")
        return True


def documents(path):
    with open(path, encoding="utf-8") as f:
        if path.endswith(".jsonl"):
            for number, line in enumerate(f, 1):
                yield f"{path}:{number}", json.loads(line)
        else:
            yield path, json.load(f)


def ajv_verdicts(schema_path, paths):
    """ajv's lines per document name, or (exit code, output) when it could not judge them."""
    here = pathlib.Path(__file__).resolve().parent
    modules = os.environ.get("KESTROVIA_AJV_MODULES") or str(here.parents[1] / "build/clients/ajv/node_modules")
    try:
        ajv = subprocess.run(["node", str(here / "validate_ajv.js"), modules, schema_path, *paths],
                             capture_output=True, text=True, timeout=300)
    except (OSError, subprocess.TimeoutExpired) as error:
        return None, (2, f"ajv did not run: {error}")
    if ajv.returncode not in (0, 1):
        return None, (2, (ajv.stdout + ajv.stderr).strip() or f"ajv exited with {ajv.returncode}")
    verdicts = {}
    for line in ajv.stdout.splitlines():
        name, _, verdict = line.partition(": ")
        if verdict != "ok":
            verdicts.setdefault(name, []).append(verdict)
    return verdicts, None


def main(schema_path, paths):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    try:
        Draft202012Validator.check_schema(schema)
    except SchemaError as error:
        print(f"{schema_path}: not a valid 2020-12 schema: {error.message}")
        return 2
    validator = Draft202012Validator(schema, format_checker=FORMATS)
    judged = []  # (name, python-jsonschema's complaints)
    for path in paths:
        try:
            for name, document in documents(path):
                errors = sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path))
                judged.append((name, [f"invalid at /{'/'.join(str(p) for p in e.absolute_path)}: {e.message[:300]}"
                                      for e in errors]))
        except (ValueError, OSError) as error:
            print(f"{path}: not JSON: {error}")
            return 2
    ajv, failure = ajv_verdicts(schema_path, paths)
    if failure:
        print(failure[1])
        return failure[0]
    invalid = 0
    for name, complaints in judged:
        complaints = complaints + [f"{verdict} (ajv)" for verdict in ajv.get(name, [])]
        if not complaints:
            print(f"{name}: ok")
            continue
        invalid += 1
        for complaint in complaints:
            print(f"{name}: {complaint}")
    return 1 if invalid else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__.strip())
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
