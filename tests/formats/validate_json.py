#!/usr/bin/python3
"""Validates JSON documents against the program's published schema (JSON Schema 2020-12).

    validate_json.py SCHEMA FILE...

A FILE ending in .jsonl holds one document per line. Formats are checked ("date-time": a moment of
RFC 3339 that exists). Prints one line per document ("FILE: ok",
or "FILE[:LINE]: invalid at /path: message" for each error) and exits 1 when any document is
invalid, 2 when the schema itself is not a valid 2020-12 schema or a file is not JSON.
"""
import datetime
import json
import re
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


def main(schema_path, paths):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    try:
        Draft202012Validator.check_schema(schema)
    except SchemaError as error:
        print(f"{schema_path}: not a valid 2020-12 schema: {error.message}")
        return 2
    validator = Draft202012Validator(schema, format_checker=FORMATS)
    invalid = 0
    for path in paths:
        try:
            for name, document in documents(path):
                errors = sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path))
                if not errors:
                    print(f"{name}: ok")
                    continue
                invalid += 1
                for error in errors:
                    where = "/" + "/".join(str(p) for p in error.absolute_path)
                    print(f"{name}: invalid at {where}: {error.message[:300]}")
        except (ValueError, OSError) as error:
            print(f"{path}: not JSON: {error}")
            return 2
    return 1 if invalid else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__.strip())
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
