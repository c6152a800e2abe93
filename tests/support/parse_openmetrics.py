#!/usr/bin/python3
"""Parses OpenMetrics text on standard input with prometheus_client's strict parser and
prints its samples as one JSON object: "name|label=value|..." (labels sorted) -> value.
Exits 1 with the parser's complaint when the text is not valid OpenMetrics."""
import json
import sys

from prometheus_client.openmetrics.parser import text_string_to_metric_families

try:
    samples = {}
    for family in text_string_to_metric_families(sys.stdin.read()):
        for sample in family.samples:
            key = "|".join([sample.name] + [f"{k}={v}" for k, v in sorted(sample.labels.items())])
            samples[key] = sample.value
except ValueError as error:
    print(f"not OpenMetrics: {error}")
    sys.exit(1)
print(json.dumps(samples))
