#!/usr/bin/env python3
"""Runs the real executable with --format sarif and checks each log the way a consumer reads it:
against the SARIF 2.1.0 schema, and by following every location back to the text it names.

Usage: sarif_schema_test.py QUILLMARK SCHEMA SAMPLE_FOLDER
Exits 77 (a skip for ctest) when python3-jsonschema is missing.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse

try:
    import jsonschema
except ImportError:
    print("SKIPPED: python3-jsonschema is not installed (apt-get install python3-jsonschema)")
    sys.exit(77)

# A URI reference holds only these characters, and "%" only before two hex digits.
URI_CHARACTERS = re.compile(r"(?:[A-Za-z0-9\-._~:/?#\[\]@!$&'()*+,;=]|%[0-9A-Fa-f]{2})*")
HEADER_KEYWORDS = ("object", "inherited", "inline")

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run_sarif(executable, path):
    proc = subprocess.run([executable, "--check", path, "--format", "sarif"],
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
    if proc.returncode not in (0, 1):
        fail(f"{path}: exit status {proc.returncode}: {proc.stderr.decode(errors='replace')}")
        return None
    return json.loads(proc.stdout.decode("utf-8"))


def local_path(artifact, base_ids):
    uri = artifact["uri"]
    if not URI_CHARACTERS.fullmatch(uri):
        fail(f"not a URI reference: {uri!r}")
    if "uriBaseId" in artifact:
        uri = urllib.parse.urljoin(base_ids[artifact["uriBaseId"]]["uri"], uri)
    parsed = urllib.parse.urlparse(uri)
    if parsed.scheme != "file":
        fail(f"not a file URI: {uri}")
    return urllib.parse.unquote(parsed.path)


def text_at(path, line, column):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    return lines[line - 1][column - 1:]


def expected_at_column(rule, message):
    """What a finding's column points at: the word, the object header or the property."""
    word = re.search(r'Unknown word "(.*)"$', message)
    if word and rule == "QM2001":
        # A form may write a letter of the word as a "#" code, or close a quote inside it.
        return (word.group(1)[0], "#")
    if word:
        return (word.group(1),)
    if rule.startswith("QM1"):
        return HEADER_KEYWORDS
    prop = re.search(r"after property (\S+)$", message)
    return (prop.group(1),) if prop else ("",)


def check_result(result, run, seen):
    rule_index = result.get("ruleIndex", -1)
    rules = run["tool"]["driver"]["rules"]
    if rule_index >= 0 and rules[rule_index]["id"] != result.get("ruleId"):
        fail(f"ruleIndex {rule_index} does not name {result.get('ruleId')}")
    rule = result.get("ruleId", "")
    message = result["message"]["text"]
    for location in result.get("locations", []):
        physical = location["physicalLocation"]
        path = local_path(physical["artifactLocation"], run.get("originalUriBaseIds", {}))
        region = physical.get("region")
        seen.add((rule, region is not None, bool(region and "startColumn" in region),
                  "uriBaseId" in physical["artifactLocation"]))
        if not region:
            continue
        if not os.path.isfile(path):
            fail(f"{rule}: no file at {path}")
            continue
        if "startColumn" not in region:
            continue
        there = text_at(path, region["startLine"], region["startColumn"])
        expected = expected_at_column(rule, message)
        if not there.startswith(expected):
            fail(f"{rule} {message!r}: column {region['startColumn']} of line "
                 f"{region['startLine']} of {path} reads {there[:20]!r}")


def check_log(name, log, validator):
    if log is None:
        return set()
    for error in sorted(validator.iter_errors(log), key=str):
        fail(f"{name}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
    seen = set()
    for run in log["runs"]:
        for result in run["results"]:
            check_result(result, run, seen)
    return seen


def write(path, text, mode="w"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
        f.write(text)


def make_project(root):
    """A project whose folder name needs escaping, with findings of every shape."""
    folder = os.path.join(root, "Prüf 100% #1")
    write(os.path.join(folder, "App.cbproj"),
          '<Project><ItemGroup>\n'
          '<CppCompile Include="Ünit 1.cpp"/>\n'
          '<CppCompile Include="Missing.cpp"/>\n'
          '<CppCompile Include="..\\außen\\Extra.cpp"/>\n'
          '<FormResources Include="Form1.dfm"/>\n'
          '<FormResources Include="Bin.dfm"/>\n'
          '<FormResources Include="Bad.dfm"/>\n'
          '</ItemGroup></Project>\n')
    write(os.path.join(folder, "Ünit 1.cpp"),
          "int a; // Größe \u2014 teh fille\n\tconst char* s = \"%d\\tthe mispeled value\";\n")
    write(os.path.join(folder, "Form1.dfm"),
          "object Form1: TForm1\n"
          "  Caption = 'Gr'#246'\u00dfe fille'\n"
          "\tobject A: TEdit\n      Left = 0\n      Top = 0\n      TabOrder = 1\n\tend\n"
          "  object B: TEdit\n      Left = 100\n      Top = 0\n      TabOrder = 1\n  end\n"
          "end\n")
    write(os.path.join(folder, "Bin.dfm"), b"TPF0\x06TForm1\x05Form1\x00\x00", "wb")
    write(os.path.join(folder, "Bad.dfm"), "object F: T\n  Left 5\nend\n")
    write(os.path.join(root, "außen", "Extra.cpp"), "// one wordz\n")
    return os.path.join(folder, "App.cbproj")


def main():
    executable, schema_path, sample = sys.argv[1:4]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft4Validator(schema)

    check_log("examples/Sample", run_sarif(executable, sample), validator)
    with tempfile.TemporaryDirectory() as root:
        seen = check_log("fixture project", run_sarif(executable, make_project(root)), validator)
    # (rule, has a region, has a column, relative to the project folder)
    for shape in [("QM2002", True, True, True), ("QM2003", True, True, True),
                  ("QM2001", True, True, True), ("QM1001", True, True, True),
                  ("QM3002", True, True, True), ("QM3001", False, False, True),
                  ("QM3004", False, False, True), ("QM2002", True, True, False)]:
        if shape not in seen:
            fail(f"no result of shape {shape} among {sorted(seen)}")
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
