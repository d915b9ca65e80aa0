#!/usr/bin/env python3
"""A manual page and its program's --help name the same options, with the same arguments,
and the same exit statuses, so that neither drifts from the other; a README, when given, shows
the synopsis --help prints.

    man_options_test.py PROGRAM PAGE.scd [README.md]
"""
import os
import re
import subprocess
import sys

# --help:  "  -h, --help            show ..."  and  "  --module <SIZE>       the ..."
HELP_OPTION = re.compile(r"^  (?:(-\w), )?(--[\w-]+)(?: <([^>]+)>)?(?:\s|$)")
# the page: "*-h*, *--help*"  and  "*--module* _SIZE_", a line of their own in OPTIONS
PAGE_OPTION = re.compile(r"^(?:\*(-\w)\*, )?\*(--[\w-]+)\*(?: _([^_]+)_)?$")
PAGE_STATUS = re.compile(r"^\*(\d+)\*$")
# --help's closing lines: "Exit status: 0 done, 1 ...", "With --check-mail: 0 counted, ..."
HELP_STATUS = re.compile(r"(?:^|[:,] )(\d+) [a-z]")


def help_of(program):
    return subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout


def options_in(lines, pattern):
    """Each option that pattern finds on a line of its own: its long name, to its short name and
    its argument."""
    options = {}
    for match in filter(None, map(pattern.match, lines)):
        short, long, argument = match.groups()
        options[long] = (short, argument)
    return options


def statuses_in_help(text):
    closing = text[text.index("Exit status:"):]
    return set(HELP_STATUS.findall(" ".join(closing.split())))


def section(page, title):
    lines = page.splitlines()
    start = lines.index("# " + title) + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("# ")), len(lines))
    return lines[start:end]


def statuses_in_page(page):
    return {m.group(1) for m in map(PAGE_STATUS.match, section(page, "EXIT STATUS")) if m}


def differences(program, page):
    text = help_of(program)
    in_help = options_in(text.splitlines(), HELP_OPTION)
    in_page = options_in(section(page, "OPTIONS"), PAGE_OPTION)
    faults = []
    if not in_help:
        faults.append("--help lists no options")
    for option in sorted(in_help.keys() - in_page.keys()):
        faults.append(f"{option}: in --help, not in the page's OPTIONS")
    for option in sorted(in_page.keys() - in_help.keys()):
        faults.append(f"{option}: in the page's OPTIONS, not in --help")
    for option in sorted(in_help.keys() & in_page.keys()):
        if in_help[option] != in_page[option]:
            faults.append(f"{option}: --help has {in_help[option]}, the page {in_page[option]}")
    help_statuses, page_statuses = statuses_in_help(text), statuses_in_page(page)
    if help_statuses != page_statuses:
        faults.append(f"exit statuses: --help has {sorted(help_statuses)}, "
                      f"the page {sorted(page_statuses)}")
    return faults


def synopsis_in_help(text):
    """--help's usage lines, up to the first blank line, without "Usage: "."""
    usage = text[:text.index("\n\n")]
    return " ".join(usage.removeprefix("Usage: ").split())


def synopsis_in_readme(readme, program):
    """The README's indented block that starts with a line "    PROGRAM [", its words joined."""
    lines = readme.splitlines()
    start = next((i for i, line in enumerate(lines) if line.startswith(f"    {program} [")), None)
    if start is None:
        return None
    end = next((i for i in range(start, len(lines)) if not lines[i].startswith("    ")),
               len(lines))
    return " ".join(" ".join(lines[start:end]).split())


def readme_differences(program, readme):
    in_help = synopsis_in_help(help_of(program))
    in_readme = synopsis_in_readme(readme, os.path.basename(program))
    if in_readme is None:
        return [f"no synopsis of {program}"]
    if in_readme != in_help:
        return [f"the synopsis is not --help's:\n  README: {in_readme}\n  --help: {in_help}"]
    return []


def main():
    program, page_file, *readme_file = sys.argv[1:]
    faults = []
    with open(page_file, encoding="utf-8") as page:
        faults += [f"{page_file}: {fault}" for fault in differences(program, page.read())]
    for name in readme_file:
        with open(name, encoding="utf-8") as readme:
            faults += [f"{name}: {fault}" for fault in readme_differences(program, readme.read())]
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
