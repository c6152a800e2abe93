#!/usr/bin/python3
"""Checks JSON Lines on standard input against one definition of docs/json-schema.json.

usage: check_json_lines.py SCHEMA DEFINITION [--min-lines N]
Every line must parse and match "#/$defs/DEFINITION"; at least N lines (default 1) must
come. Prints each problem and exits 1 when there is any.
"""
import json
import sys

import jsonschema


def main():
    schema_path, definition = sys.argv[1], sys.argv[2]
    min_lines = int(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[3] == "--min-lines" else 1
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(
        {"$ref": "#/$defs/" + definition, "$defs": schema["$defs"]},
        format_checker=jsonschema.FormatChecker())
    problems = []
    lines = sys.stdin.read().splitlines()
    for number, line in enumerate(lines, 1):
        try:
            value = json.loads(line)
        except ValueError as error:
            problems.append(f"line {number}: not JSON ({error}): {line!r}")
            continue
        for error in validator.iter_errors(value):
            problems.append(f"line {number}: {error.message}: {line}")
    if len(lines) < min_lines:
        problems.append(f"{len(lines)} lines, expected at least {min_lines}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
