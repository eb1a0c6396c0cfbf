#!/usr/bin/env python3
"""Checks that the commands and paths in README.md and docs/ work as written from a fresh clone.

    doccheck.py SOURCE_DIR BUILD_DIR

- Every fenced block opened with ```sh (or bash, shell) is run with bash -euo pipefail, in a scratch
  folder that looks like a fresh clone after `cmake --preset release && cmake --build --preset
  release`: a copy of the source tree, with build/release/ holding BUILD_DIR's programs. There is no
  display, HOME is the scratch folder, and skyline gets `--frames 60` unless the command gives
  --frames or --seconds. A non-zero exit or a block running over a minute fails.
- A block opened with ```sh no-run (window-only, long-running, builds or installs) is not run;
  its repository paths must exist, like those in prose and in blocks of any other kind.
- Every repository path in backticks or in a link must exist: words whose first part names a
  top-level entry of the source tree (src/..., docs/..., ./play) or build/PRESET/... Globs must
  match. A value after an option that writes a file (--screenshot, --trace, --prefs) needs only
  an existing folder.

See docs/writing-docs.md.
"""
import glob
import json
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile

SHELLS = {"sh", "bash", "shell"}
NO_RUN = "no-run"
OUTPUT_OPTIONS = {"--screenshot", "--trace", "--prefs", "-o", ">", ">>"}
BLOCK_TIMEOUT = 60
FRAME_LIMIT = "60"

FENCE = re.compile(r"^\s*(`{3,}|~{3,})\s*(.*)$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
LINK = re.compile(r"\]\(\s*([^)\s]+)(?:\s+\"[^\"]*\")?\s*\)")


class Doc:
    def __init__(self, path, name, text):
        self.path = path  # for finding linked files
        self.name = name  # for messages
        self.blocks = []  # (line, info words, text)
        self.spans = []  # (line, text)
        self.links = []  # (line, target)
        self._parse(text.splitlines())

    def _parse(self, lines):
        fence = None
        for number, line in enumerate(lines, 1):
            match = FENCE.match(line)
            if fence is None:
                if match:
                    fence = (match.group(1), match.group(2).split(), number, [])
                    continue
                self.spans += [(number, m.group(2).strip()) for m in CODE_SPAN.finditer(line)]
                self.links += [(number, m.group(1)) for m in LINK.finditer(line)]
            elif match and match.group(1).startswith(fence[0]) and not match.group(2):
                self.blocks.append((fence[2], fence[1], "\n".join(fence[3]) + "\n"))
                fence = None
            else:
                fence[3].append(line)
        if fence is not None:
            self.blocks.append((fence[2], fence[1], "\n".join(fence[3]) + "\n"))
            print(f"{self.name}:{fence[2]}: unclosed code fence")


class Checker:
    def __init__(self, source, build):
        self.source = os.path.abspath(source)
        self.build = os.path.abspath(build)
        self.top = {e for e in os.listdir(self.source) if not e.startswith(".") and e != "build"}
        with open(os.path.join(self.source, "CMakePresets.json")) as f:
            self.presets = {p["name"] for p in json.load(f).get("configurePresets", [])}
        self.failures = []
        self.ran = 0
        self.paths = 0

    def fail(self, where, message):
        self.failures.append(f"{where}: {message}")

    # ---- paths ------------------------------------------------------------

    def repo_path(self, word):
        """The path a word names in the source tree or the build, or None if it names none."""
        word = word.strip("()[]'\"").rstrip(",.;:")
        if word.startswith("./"):
            word = word[2:]
        first, _, rest = word.partition("/")
        if first == "build":
            preset, _, inner = rest.partition("/")
            if preset != "release":
                return ("preset", preset)
            return ("path", os.path.join(self.build, inner))
        if first in self.top:
            return ("path", os.path.join(self.source, word))
        return None

    def check_word(self, where, word, output=False):
        named = self.repo_path(word)
        if named is None:
            return
        self.paths += 1
        kind, value = named
        if kind == "preset":
            if value not in self.presets:
                self.fail(where, f"{word}: build/{value}/ is no build folder (no preset \"{value}\")")
            return
        target = os.path.dirname(value.rstrip("/")) if output else value
        if not glob.glob(target):
            self.fail(where, f"{word}: no such {'folder for the output' if output else 'path'}")

    def check_link(self, doc, line, target):
        if re.match(r"^[a-z]+:", target) or target.startswith("#"):
            return
        self.paths += 1
        path = os.path.join(os.path.dirname(doc.path), target.split("#")[0])
        if not os.path.exists(path):
            self.fail(f"{doc.name}:{line}", f"link to {target}: no such file")

    def check_block_paths(self, where, text, shell):
        for command in logical_lines(text):
            try:
                words = shlex.split(command, comments=True) if shell else command.split()
            except ValueError:
                words = command.split()
            for i, word in enumerate(words):
                output = i > 0 and words[i - 1] in OUTPUT_OPTIONS
                self.check_word(where, word.split("=", 1)[-1] if word.startswith("--") else word, output)

    # ---- running ----------------------------------------------------------

    def scratch(self, folder):
        """A fresh clone after the release build: a copy of the tree, and the build's programs."""
        for entry in self.top:
            source = os.path.join(self.source, entry)
            if os.path.isdir(source):
                shutil.copytree(source, os.path.join(folder, entry), symlinks=True)
            else:
                shutil.copy2(source, os.path.join(folder, entry))
        release = os.path.join(folder, "build", "release")
        os.makedirs(release)
        # Programs only: nothing a command runs can reach the build's own files.
        for entry in os.listdir(self.build):
            program = os.path.join(self.build, entry)
            if entry != "skyline" and os.path.isfile(program) and os.access(program, os.X_OK):
                os.symlink(program, os.path.join(release, entry))
        real = shlex.quote(os.path.join(self.build, "skyline"))
        wrapper = os.path.join(release, "skyline")
        with open(wrapper, "w") as f:
            f.write(
                "#!/usr/bin/env bash\n"
                "for a in \"$@\"; do\n"
                f"  case $a in --frames|--frames=*|--seconds|--seconds=*|--help|-h) exec {real} \"$@\";; esac\n"
                "done\n"
                f"exec {real} \"$@\" --frames {FRAME_LIMIT}\n"
            )
        os.chmod(wrapper, 0o755)

    def run_block(self, where, text):
        self.ran += 1
        with tempfile.TemporaryDirectory(prefix="skyline-doc-") as folder:
            self.scratch(folder)
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME")}
            env["HOME"] = folder
            block = subprocess.Popen(
                ["bash", "-euo", "pipefail", "-c", text],
                cwd=folder, env=env, stdin=subprocess.DEVNULL,
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True,
            )
            try:
                output, _ = block.communicate(timeout=BLOCK_TIMEOUT)
            except subprocess.TimeoutExpired:
                output = None
            finally:
                # Whatever the block left behind goes with it.
                try:
                    os.killpg(block.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            if output is None:
                block.communicate()
                self.fail(where, f"still running after {BLOCK_TIMEOUT} s (mark it ```sh {NO_RUN}?):\n{text}")
            elif block.returncode != 0:
                shown = output.decode(errors="replace")[-2000:]
                self.fail(where, f"exit code {block.returncode}:\n{text}--- output ---\n{shown}")

    def check(self, doc):
        for line, text in doc.spans:
            if text.split():
                self.check_word(f"{doc.name}:{line}", text.split()[0])
        for line, target in doc.links:
            self.check_link(doc, line, target)
        for line, info, text in doc.blocks:
            where = f"{doc.name}:{line}"
            shell = bool(info) and info[0] in SHELLS
            if shell and NO_RUN not in info[1:]:
                self.run_block(where, text)
            else:
                self.check_block_paths(where, text, shell)


def logical_lines(text):
    """Commands of a block, with backslash continuations joined."""
    lines, pending = [], ""
    for line in text.splitlines():
        if line.endswith("\\"):
            pending += line[:-1] + " "
            continue
        lines.append(pending + line)
        pending = ""
    if pending:
        lines.append(pending)
    return [line for line in lines if line.strip()]


def main():
    source, build = sys.argv[1], sys.argv[2]
    checker = Checker(source, build)
    files = [os.path.join(source, "README.md")] + sorted(
        glob.glob(os.path.join(source, "docs", "**", "*.md"), recursive=True))
    for path in files:
        with open(path) as f:
            checker.check(Doc(path, os.path.relpath(path, source), f.read()))
    for failure in checker.failures:
        print(failure)
    # Guards against a reader that silently finds nothing.
    if checker.ran == 0 or checker.paths == 0:
        print(f"found {checker.ran} runnable blocks and {checker.paths} paths: the reader is broken")
        return 1
    if checker.failures:
        return 1
    print(f"docs ok: {checker.ran} command blocks run, {checker.paths} paths found, in {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
