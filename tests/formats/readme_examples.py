#!/usr/bin/python3
"""Checks the README's JSON against the published schema, as a reader who copies it would.

    readme_examples.py README SCHEMA

Every ```json block must be a document both validators accept (validate_json.py). The README's
validation recipe (the ```sh block that feeds a Python script to python3) is run as written: it
must accept the README's examples and refuse moments that do not exist. Prints a line per check
and "N passed, N failed"; exits 1 when any check failed.
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile

import validate_json


def blocks(readme, language):
    return re.findall(rf"```{language}\n(.*?)```", readme, re.S)


def recipe_script(readme):
    """The Python text of the recipe: the here-document given to `python3 -`."""
    for block in blocks(readme, "sh"):
        match = re.search(r"python3 - \S+ \S+ <<'EOF'\n(.*?)\nEOF\n", block, re.S)
        if match:
            return match.group(1)
    return None


def main(readme_path, schema_path):
    readme = pathlib.Path(readme_path).read_text(encoding="utf-8")
    results = []
    work = pathlib.Path(tempfile.mkdtemp())
    examples = []
    for number, text in enumerate(blocks(readme, "json"), 1):
        example = work / f"example-{number}.json"
        example.write_text(text, encoding="utf-8")
        examples.append(example)
    results.append(("the README has JSON examples", bool(examples)))
    if examples:
        print("validate_json.py:")
        results.append(("each JSON example fits the schema for both validators",
                        validate_json.main(schema_path, [str(e) for e in examples]) == 0))

    script = recipe_script(readme)
    results.append(("the README has its validation recipe", script is not None))
    if script is not None:
        def recipe_accepts(schema, document):
            run = subprocess.run(["/usr/bin/python3", "-", str(schema), str(document)], input=script,
                                 capture_output=True, text=True, timeout=120)
            if run.returncode not in (0, 1) or (run.returncode and "ValidationError" not in run.stderr):
                print(run.stderr.strip())
            return run.returncode == 0

        for example in examples:
            results.append((f"the recipe accepts {example.name}", recipe_accepts(schema_path, example)))
        moment = work / "moment.schema.json"
        moment.write_text(json.dumps({"$schema": "https://json-schema.org/draft/2020-12/schema",
                                      "format": "date-time"}))
        for text, valid in [("2026-12-18T12:00:00Z", True), ("2026-12-31T23:59:60Z", True),
                            ("2026-02-30T12:00:00Z", False), ("2026-12-18T25:00:00Z", False),
                            ("2026-12-18 12:00:00", False)]:
            document = work / "moment.json"
            document.write_text(json.dumps(text))
            verdict = "accepts" if valid else "refuses"
            results.append((f"the recipe {verdict} {text}", recipe_accepts(moment, document) == valid))

    for name, passed in results:
        print(f"{'ok' if passed else 'FAILED'}: {name}")
    failed = sum(1 for _, passed in results if not passed)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__.strip())
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
