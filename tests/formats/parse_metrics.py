#!/usr/bin/python3
"""Parses Prometheus text exposition files with prometheus_client's parser (the classic format).

    parse_metrics.py FILE...

Prints "FILE: ok" and then each family as "  family NAME TYPE" and each sample as
"  name{label="value",...} value" (labels sorted, values as the parser read them), or
"FILE: invalid: message". Exits 1 when any file is invalid.
"""
import sys

from prometheus_client.parser import text_string_to_metric_families


def main(paths):
    invalid = 0
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            families = list(text_string_to_metric_families(text))
        except Exception as error:  # the parser raises ValueError and others for a bad line
            print(f"{path}: invalid: {error}")
            invalid += 1
            continue
        print(f"{path}: ok")
        for family in families:
            print(f"  family {family.name} {family.type}")
            for sample in family.samples:
                labels = ",".join(f'{k}="{v}"' for k, v in sorted(sample.labels.items()))
                print(f"  {sample.name}{{{labels}}} {sample.value!r}")
    return 1 if invalid else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__.strip())
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
