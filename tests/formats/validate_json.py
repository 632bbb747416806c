#!/usr/bin/python3
"""Validates JSON documents against the program's published schema (JSON Schema 2020-12).

    validate_json.py SCHEMA FILE...

A FILE ending in .jsonl holds one document per line. Prints one line per document ("FILE: ok",
or "FILE[:LINE]: invalid at /path: message" for each error) and exits 1 when any document is
invalid, 2 when the schema itself is not a valid 2020-12 schema or a file is not JSON.
"""
import json
import sys

from jsonschema import Draft202012Validator
from jsonschema.exceptions import SchemaError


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
    validator = Draft202012Validator(schema)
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
