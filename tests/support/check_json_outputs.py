#!/usr/bin/env python3
"""Holds every JSON output of vernier-plates to the schema it names.

Each file in the outputs folder is one run of the tests (json_outputs.h):
its arguments, standard output (as bytes) and status. The output must be
one JSON object whose "format" is the $id of one of the schemas in the
schemas folder (docs/*.schema.json), and valid under it; a refusal's status
is the run's. The golden runs of tests/plates_golden/ that ask for --json are
checked alike. Prints a line for each fault and "N passed, N failed".

    check_json_outputs.py SCHEMAS_DIR OUTPUTS_DIR [GOLDEN_DIR]
"""
import json
import pathlib
import sys

import jsonschema


def schemas(folder):
    found = {}
    for path in sorted(pathlib.Path(folder).glob("*.schema.json")):
        schema = json.loads(path.read_text())
        # Each schema by the draft it names (the steps' is draft-07).
        validator = jsonschema.validators.validator_for(schema)
        validator.check_schema(schema)
        found[schema["$id"]] = validator(schema)
    return found


def runs(outputs, goldens):
    for path in sorted(pathlib.Path(outputs).glob("*.json")):
        record = json.loads(path.read_text())
        yield path.name, record["args"], bytes(record["output"]), record["status"]
    if goldens is None:
        return
    for case in sorted(pathlib.Path(goldens).iterdir()):
        args = (case / "args").read_text().splitlines() if (case / "args").exists() else []
        if "--json" in args and "--help" not in args:
            status = int((case / "status").read_text())
            yield "golden " + case.name, args, (case / "stdout").read_bytes(), status


def fault(validators, args, output, status):
    try:
        document = json.loads(output.decode("utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError) as e:
        return "not one JSON object: %s" % e
    if not isinstance(document, dict) or document.get("format") not in validators:
        return "no format of docs/: %r" % (document.get("format") if isinstance(document, dict)
                                           else document)
    errors = sorted(validators[document["format"]].iter_errors(document), key=str)
    if errors:
        e = errors[0]
        return "%s at %s: %s" % (document["format"], "/".join(map(str, e.absolute_path)),
                                 e.message[:300])
    if "status" in document and document["status"] != status:
        return "status %d, but the refusal says %d" % (status, document["status"])
    return None


def main():
    validators = schemas(sys.argv[1])
    passed = failed = 0
    for name, args, output, status in runs(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None):
        why = fault(validators, args, output, status)
        if why is None:
            passed += 1
        else:
            failed += 1
            print("%s: vernier-plates %s: %s" % (name, " ".join(args), why))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
